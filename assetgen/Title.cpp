// The game's logo in each language: a scalloped badge with a medallion of scissors, comb and a
// curl of hair, sparkles, and the game's name in chunky outlined letters.

#include "Context.h"
#include "Motifs.h"
#include "Text.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// Canvas size in pixels; the badge, medallion, sparkles and text area below all use fixed
// positions on it, so a new size means moving them too.
constexpr int kW = 1100, kH = 600;

const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* kThaiBold = "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf";
const char* kThai = "/usr/share/fonts/truetype/tlwg/Loma.ttf";

// One language's logo. The code becomes part of the sprite's path, and makeTitles compares the
// font pointer with the constants above, so it has to be one of them and not an equal string. One
// or two lines are drawn.
struct TitleText {
    const char* code;
    const char* font;
    int bold;  // extra thickness for fonts without a heavy weight
    int rim;   // width of the dark line around the letters
    std::vector<std::string> lines;
};

std::vector<TitleText> titles() {
    return {
        {"ko", kCjk, 3, 3, {"쿼벨 헤어살롱"}},
        {"en", kLatin, 0, 4, {"Quorvel", "Hair Salon"}},
        {"in", kLatin, 0, 4, {"Salon Rambut", "Quorvel"}},
        {"vi", kLatin, 0, 4, {"Tiệm Tóc", "Quorvel"}},
        {"th", kThaiBold, 1, 4, {"ร้านทำผม", "ควอเวล"}},
        {"cn", kCjk, 3, 3, {"奎维尔发廊"}},
        {"tw", kCjk, 3, 3, {"奎維爾髮廊"}},
        {"ja", kCjk, 3, 3, {"クォーベル", "ヘアサロン"}},
    };
}

// Bounds of the pixels above 0.02 coverage, an alpha of 6 or more out of 255, with x1 and y1
// exclusive. The box starts inside out, so a grid without ink gives a width and height of zero or
// less.
IBox inkBox(const Grid& g) {
    IBox b{g.box.x1, g.box.y1, g.box.x0, g.box.y0};
    for (int y = g.box.y0; y < g.box.y1; ++y)
        for (int x = g.box.x0; x < g.box.x1; ++x)
            if (g.at(x, y) > 0.02f) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

constexpr int kWhite = 13;  // white outline thickness

// One line of the name, fitted into `area` and centred there.
void drawLine(Image& img, Font& font, const std::string& text, int bold, int rimW, IBox area,
              int size, Rgba top, Rgba bottom) {
    // Fit: shrink the size until the outlined ink fits the area.
    Grid ink;
    IBox ib;
    // The outlines are a fixed number of pixels at any letter size, so each try renders again
    // instead of scaling. From 150 the sizes run 150, 146 and so on to 26; if none fits, the text
    // stays at 26 and overflows the area. The font keeps the chosen size, which the rim and fill
    // renders below rely on.
    for (int s = size; s >= 24; s -= 4) {
        font.setSize(s);
        ink = font.render(text, 0, 0, bold + kWhite);
        ib = inkBox(ink);
        if (ib.x1 - ib.x0 <= area.x1 - area.x0 && ib.y1 - ib.y0 <= area.y1 - area.y0) break;
    }
    // The ink is centred, not the grid with its empty margins. Ink from -16 to 684 has its middle
    // at 334, so in an area from 90 to 1010 it moves by 216. The layers share this one offset to
    // stay concentric.
    int dx = (area.x0 + area.x1) / 2 - (ib.x0 + ib.x1) / 2;
    int dy = (area.y0 + area.y1) / 2 - (ib.y0 + ib.y1) / 2;
    Grid white = shifted(std::move(ink), dx, dy);
    Grid rim = shifted(font.render(text, 0, 0, bold + rimW), dx, dy);
    Grid fill = shifted(font.render(text, 0, 0, bold), dx, dy);
    IBox fb = inkBox(fill);

    // Painted from back to front, each layer thinner than the one below. With bold 3 and rim 3 the
    // outlines are 16, 6 and 3, which leaves 10 pixels of white and 3 of rim showing.
    img.paint(shifted(blur(white, 7), 0, 10), withAlpha(shade(pal::purple, 0.55f), 0.45f));
    img.paint(white, pal::white);
    img.paint(rim, shade(pal::purple, 0.62f));
    img.paint(fill, Paint::linear({0, float(fb.y0)}, {0, float(fb.y1)},
                                  {{0, top}, {0.5f, mix(top, bottom, 0.45f)}, {1, bottom}}));
    // Gloss on the upper part of the letters.
    Grid gloss(fill.box, 0.0f);
    // The step's edges run downwards, so the gloss is full above the middle and gone below it: for
    // ink from 100 to 200, mid is 138 and the fade lies between rows 134 and 142.
    float mid = float(fb.y0) + float(fb.y1 - fb.y0) * 0.38f;
    for (int y = fill.box.y0; y < fill.box.y1; ++y)
        for (int x = fill.box.x0; x < fill.box.x1; ++x)
            gloss.at(x, y) = fill.at(x, y) * smoothstep(mid + 4, mid - 4, float(y));
    img.paint(gloss, withAlpha(pal::white, 0.28f));
}

void drawBadge(Image& img) {
    // Scalloped body.
    const float x0 = 50, y0 = 180, x1 = 1050, y1 = 560, r = 130;
    Shape body(roundRect({550, (y0 + y1) / 2}, (x1 - x0) / 2, (y1 - y0) / 2, r));
    // Bumps along the straight edges and the rounded corners.
    auto perimeter = [&](float t) {
        // t in [0,1): around the rounded rectangle inset by the bump radius.
        float w = x1 - x0 - 2 * r, h = y1 - y0 - 2 * r, arc = kPi * r / 2;
        float total = 2 * w + 2 * h + 4 * arc, d = t * total;
        Vec2 c[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
        // Straight edges and quarter arcs alternate, clockwise from the left end of the top edge.
        // The loop takes off whole segments until d falls within one: here the total is about
        // 2537, so t = 0.3 gives 761, which is 21 past the 740 of the top edge and 0.16 radians
        // into the top right corner.
        float seg[8] = {w, arc, h, arc, w, arc, h, arc};
        Vec2 start[4] = {{x0 + r, y0}, {x1, y0 + r}, {x1 - r, y1}, {x0, y1 - r}};
        Vec2 dir[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int i = 0; i < 8; ++i) {
            // The last arc also takes a distance that rounding has pushed just past its end.
            if (d <= seg[i] || i == 7) {
                int k = i / 2;
                if (i % 2 == 0) return start[k] + dir[k] * d;
                float a = -kPi / 2 + float(k) * kPi / 2 + d / r;
                return c[k] + polar(a, r);
            }
            d -= seg[i];
        }
        return Vec2{x0, y0};
    };
    // Over about 2537 pixels this puts a bump every 58, a little more than the 52 across each
    // circle.
    const int bumps = 44;
    for (int i = 0; i < bumps; ++i)
        body.add(circle(perimeter(float(i) / bumps), 26), 10);
    shadow(img, body, {0, 14}, 10, withAlpha(shade(pal::purple, 0.5f), 0.35f));
    draw(img, body,
         outlined(Paint::linear({0, y0}, {0, y1}, {{0, hex(0xFFFAF3)}, {1, pal::peach}}),
                  shade(pal::pink, 0.62f), 8));
    // Dashed stitching inside the edge.
    for (int i = 0; i < 120; ++i) {
        // Even pieces are drawn and odd ones left as gaps, about 21 pixels each along the edge.
        if (i % 2) continue;
        float t0 = float(i) / 120, t1 = float(i + 1) / 120;
        Vec2 a = perimeter(t0), b = perimeter(t1);
        Vec2 c{550, 370};
        // Moves a point 22 pixels towards the badge's centre, not straight in from its edge, so
        // the stitching lies 22 below the middle of the top edge but about 10 below its ends.
        auto inset = [&](Vec2 p) {
            Vec2 d = c - p;
            float l = length(d);
            return p + d * (22 / l);
        };
        draw(img, Shape(capsule(inset(a), inset(b), 3)), flat(withAlpha(pal::pink, 0.9f)));
    }
}

void drawMedallion(Image& img) {
    // The circle covers rows 22 to 278, over the badge's top edge at 180 and just above the text
    // area that starts at 282. It therefore has to be drawn after the badge.
    Vec2 c{550, 150};
    Shape med(circle(c, 128));
    shadow(img, med, {0, 10}, 8, withAlpha(shade(pal::purple, 0.5f), 0.3f));
    draw(img, med,
         outlined(Paint::radial(c + Vec2{-40, -50}, 190,
                                {{0, hex(0xE6FFF5)}, {0.6f, pal::mint}, {1, hex(0x86D9BC)}}),
                  shade(pal::teal, 0.65f), 8));
    draw(img, Shape(ring(c, 109, 3)), flat(withAlpha(pal::white, 0.7f)));
    motif::drawCurl(img, {c + Vec2{0, 2}, 0, 0.95f}, pal::orange);
    motif::drawComb(img, {c + Vec2{38, 10}, 0.62f, 0.6f}, pal::lavender);
    motif::drawScissors(img, {c + Vec2{-30, 12}, -0.5f, 0.56f}, pal::rose, hex(0xEEF6FC));
    draw(img, Shape(ellipse(c + Vec2{-58, -72}, 40, 16, -0.6f)),
         soft(withAlpha(pal::white, 0.6f), 10));
}

void drawSparkles(Image& img) {
    struct S {
        Vec2 p;
        float r;
        Rgba c;
    };
    // The first four flank the medallion, which spans columns 422 to 678; the last four sit by the
    // badge's corners.
    const S list[] = {{{378, 92}, 30, pal::butter}, {{724, 84}, 24, pal::pink},
                      {{342, 196}, 16, pal::sky},   {{766, 200}, 18, pal::butter},
                      {{64, 188}, 26, pal::butter}, {{1040, 176}, 22, pal::lavender},
                      {{1058, 540}, 26, pal::pink}, {{44, 548}, 20, pal::sky}};
    for (const S& s : list)
        motif::drawSparkle(img, s.p, s.r, s.c, 0, 4);
    draw(img, motif::heart({820, 120}, 34, 0.3f), outlined(pal::pink, 5));
    draw(img, motif::star({284, 128}, 22, -kPi / 2 - 0.2f), outlined(pal::butter, 5));
}

}  // namespace

bool makeTitles(Context& ctx) {
    quorvel::DataError error;
    const char* thaiFont = std::filesystem::exists(kThaiBold) ? kThaiBold : kThai;
    auto latin = Font::open(kLatin, 120, error);
    if (!latin) return ctx.fail(error.message);
    auto cjk = Font::open(kCjk, 120, error);
    if (!cjk) return ctx.fail(error.message);
    auto thai = Font::open(thaiFont, 120, error);
    if (!thai) return ctx.fail(error.message);

    // The artwork is the same for each language, so it is painted once and copied before a name is
    // drawn on it.
    Image base(kW, kH);
    base.clear({0, 0, 0, 0});
    drawBadge(base);
    drawMedallion(base);
    drawSparkles(base);

    for (const TitleText& t : titles()) {
        // Anything that is neither Latin nor CJK takes the Thai font, including rows that name the
        // bold file when the regular one was opened in its place.
        Font& font = t.font == kLatin ? *latin : (t.font == kCjk ? *cjk : *thai);
        Image img = base;
        const IBox area{90, 282, 1010, 552};
        if (t.lines.size() == 1) {
            drawLine(img, font, t.lines[0], t.bold, t.rim,
                     {area.x0, area.y0 + 10, area.x1, area.y1 - 10}, 170, pal::pink, pal::rose);
        } else {
            // The area is 270 high, so split is 417: the first line gets rows 282 to 421 and the
            // second 421 to 552.
            int split = area.y0 + (area.y1 - area.y0) * 50 / 100;
            drawLine(img, font, t.lines[0], t.bold, t.rim, {area.x0, area.y0, area.x1, split + 4},
                     150, pal::pink, pal::rose);
            drawLine(img, font, t.lines[1], t.bold, t.rim, {area.x0, split + 4, area.x1, area.y1},
                     150, hex(0xC3A8F5), pal::purple);
        }
        if (!ctx.sprite(img, std::string("Title/") + t.code + "/T_1")) return false;
    }
    return true;
}

}  // namespace assetgen
