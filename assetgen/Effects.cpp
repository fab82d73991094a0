// Small sprites for particles and feedback: bubbles, foam, water, warm air, sparkles, stars,
// hearts, confetti, hair snips, glows and dots. Centre pivot, so no sidecars.

#include "Context.h"
#include "Motifs.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// Paints from back to front: translucent body, rim sheen, then two soft highlights. The order
// matters, because each draw blends over what is already there.
Image bubble() {
    Image img(96, 96);
    img.clear({0, 0, 0, 0});
    Vec2 c{48, 48};
    // Radius 42 plus the 3 px outline reaches 45 px from the centre, which leaves 3 px free on
    // each side of the 96 px canvas.
    draw(img, Shape(circle(c, 42)),
         {Paint::radial(c + Vec2{-8, -10}, 48,
                        {{0, withAlpha(pal::white, 0.08f)},
                         {0.7f, withAlpha(pal::sky, 0.22f)},
                         {1, withAlpha(pal::lavender, 0.55f)}}),
          withAlpha(shade(pal::sky, 0.8f), 0.85f), 3, 1, 0});
    // Rainbow sheen along the rim.
    draw(img, Shape(ring(c, 37, 3)),
         flat(Paint::linear({10, 10}, {86, 86},
                            {{0, withAlpha(pal::pink, 0.5f)},
                             {0.5f, withAlpha(pal::mint, 0.4f)},
                             {1, withAlpha(pal::sky, 0.5f)}})));
    draw(img, Shape(ellipse({32, 30}, 13, 7, -0.8f)), soft(withAlpha(pal::white, 0.9f), 3));
    draw(img, Shape(circle({62, 66}, 4)), soft(withAlpha(pal::white, 0.7f), 2));
    return img;
}

// Gathers the blobs in one Shape before drawing, so that a single outline runs around the whole
// cluster. The same Shape then supplies the mask that keeps the inner lines off that outline.
Image foam() {
    Image img(160, 160);
    img.clear({0, 0, 0, 0});
    struct C {
        Vec2 p;
        float r;
    };
    const C blobs[] = {{{80, 88}, 40},  {{48, 96}, 30}, {{112, 98}, 31}, {{62, 60}, 30},
                       {{100, 58}, 28}, {{82, 42}, 22}, {{80, 118}, 28}};
    Shape s;
    for (const C& b : blobs)
        s.add(circle(b.p, b.r), 6);
    draw(img, s,
         outlined(Paint::linear({0, 20}, {0, 150}, {{0, pal::white}, {1, hex(0xDDEFFA)}}),
                  shade(pal::sky, 0.78f), 5));
    // Inner bubble lines and shine.
    Grid inside = coverage(s, img.box(), -3);
    // These repeat three entries of blobs, so a blob that is moved or resized there must be
    // changed here too, or its inner line no longer follows it.
    const C inner[] = {{{48, 96}, 30}, {{100, 58}, 28}, {{80, 118}, 28}};
    for (const C& b : inner) {
        std::vector<Vec2> arc;
        for (int i = 0; i <= 10; ++i)
            arc.push_back(b.p + polar(kPi * (0.1f + 0.7f * float(i) / 10), b.r * 0.75f));
        // The arc runs from 18 to 144 degrees at three quarters of the blob's radius, which is the
        // lower side because y points down. The inside mask, drawn in by 3 px, cuts it off before
        // the cluster's edge.
        draw(img, Shape(stroke(arc, 2.2f)), flat(withAlpha(shade(pal::sky, 0.85f), 0.7f)), &inside);
    }
    draw(img, Shape(ellipse({70, 74}, 12, 6, -0.6f)), soft(withAlpha(pal::white, 1), 3));
    draw(img, Shape(ellipse({54, 50}, 7, 4, -0.6f)), soft(withAlpha(pal::white, 1), 2));
    // Two loose bubbles.
    for (Vec2 p : {Vec2{140, 26}, Vec2{18, 136}}) {
        // With its outline a loose bubble reaches 10.5 px from its centre. The lower one is 50 px
        // from the centre of the blob at (48, 96), whose own reach is 30 + 5, so the two stay
        // apart.
        draw(img, Shape(circle(p, 8)),
             {withAlpha(pal::sky, 0.25f), withAlpha(shade(pal::sky, 0.8f), 0.9f), 2.5f, 1, 0});
        draw(img, Shape(circle(p + Vec2{-3, -3}, 2.5f)), flat(pal::white));
    }
    return img;
}

Image drop() {
    Image img(64, 64);
    img.clear({0, 0, 0, 0});
    // The round end reaches y 42 + 17 = 59, and the 4 px outline takes it to 63 on a 64 px canvas.
    // There is no room to enlarge the drop without a bigger image.
    Shape s(capsule({32, 42}, {32, 8}, 17, 2));
    draw(img, s,
         outlined(Paint::linear({0, 6}, {0, 60}, {{0, pal::sky}, {1, pal::blue}}),
                  shade(pal::blue, 0.62f), 4));
    draw(img, Shape(ellipse({26, 42}, 4, 7, 0.3f)), soft(withAlpha(pal::white, 0.9f), 2));
    return img;
}

// The wide end of the jet reaches y 138 + 22 = 160, the very bottom of the canvas. The gradient
// has faded to alpha 0 there, so no cut edge shows.
Image spray() {
    Image img(64, 160);
    img.clear({0, 0, 0, 0});
    // A jet that spreads as it falls, soft at its edges and fading at its end.
    draw(img, Shape(capsule({32, 12}, {32, 138}, 8, 22)),
         soft(Paint::linear({0, 0}, {0, 160},
                            {{0, withAlpha(pal::white, 0.95f)},
                             {0.6f, withAlpha(pal::sky, 0.7f)},
                             {1, withAlpha(pal::sky, 0.0f)}}),
              6));
    for (float x : {-8.0f, 0.0f, 9.0f}) {
        // The streaks start close together and fan out with the jet: for x = -8 the line runs from
        // 29.6 at the top to 24 at the bottom.
        draw(img, Shape(capsule({32 + x * 0.3f, 18}, {32 + x, 122}, 1.6f, 2.6f)),
             soft(Paint::linear({0, 10}, {0, 130},
                                {{0, withAlpha(pal::white, 1)}, {1, withAlpha(pal::white, 0)}}),
                  1.5f));
    }
    for (Vec2 p : {Vec2{14, 120}, Vec2{50, 132}, Vec2{24, 146}, Vec2{44, 104}})
        draw(img, Shape(circle(p, 3.5f)), soft(withAlpha(pal::sky, 0.85f), 1.5f));
    return img;
}

Image air() {
    Image img(128, 128);
    img.clear({0, 0, 0, 0});
    // Three warm swirls.
    const Rgba colors[] = {pal::orange, pal::butter, pal::peach};
    // Each swirl is a sine wave, shifted in phase by k so that the three rows differ, with a curl
    // in place of its last quarter.
    for (int k = 0; k < 3; ++k) {
        std::vector<Vec2> pts;
        float y = 34 + float(k) * 30;
        for (int i = 0; i <= 30; ++i) {
            float t = float(i) / 30;
            float x = 14 + 96 * t;
            Vec2 p{x, y + 8 * std::sin(t * 2 * kPi + float(k))};
            if (t > 0.75f) {
                // u runs from 0 to 1 over the curl. The curl's centre lies 14 px below the wave's
                // point at t = 0.75 and its first angle points straight up, so at u = 0 the two
                // offsets cancel and the curve joins without a jump. The radius then shrinks from
                // 14 to 8.4.
                float u = (t - 0.75f) / 0.25f;
                p = Vec2{14 + 96 * 0.75f, y + 8 * std::sin(1.5f * kPi + float(k))} +
                    polar(-kPi / 2 + u * 1.6f * kPi, 14 * (1 - 0.4f * u)) + Vec2{0, 14};
            }
            pts.push_back(p);
        }
        draw(img, Shape(taperedStroke(pts, 2, 3, 6)),
             {withAlpha(colors[k], 0.95f), withAlpha(shade(colors[k], 0.75f), 0.9f), 2.5f, 1, 0});
    }
    return img;
}

Image sparkle() {
    Image img(96, 96);
    img.clear({0, 0, 0, 0});
    // A feather as wide as the radius makes this a glow: full strength up to 14.5 px from the
    // centre and gone at 45.5, just inside the 48 px half canvas.
    draw(img, Shape(circle({48, 48}, 30)), soft(withAlpha(pal::white, 0.5f), 30));
    draw(img, motif::sparkle({48, 48}, 40, 0, 2.8f),
         outlined(Paint::linear({0, 8}, {0, 88}, {{0, hex(0xFFF6CF)}, {1, pal::butter}}),
                  shade(pal::orange, 0.75f), 4));
    draw(img, Shape(circle({48, 48}, 6)), soft(pal::white, 5));
    return img;
}

Image star() {
    Image img(96, 96);
    img.clear({0, 0, 0, 0});
    Shape s = motif::star({48, 51}, 40);
    draw(img, s,
         outlined(Paint::linear({0, 10}, {0, 90}, {{0, hex(0xFFF0B0)}, {1, pal::butter}}),
                  shade(pal::orange, 0.72f), 5));
    draw(img, Shape(ellipse({38, 38}, 8, 4, -0.7f)), soft(withAlpha(pal::white, 0.9f), 3));
    return img;
}

Image heart() {
    Image img(128, 128);
    img.clear({0, 0, 0, 0});
    Shape s = motif::heart({64, 66}, 100);
    draw(img, s,
         outlined(Paint::linear({0, 16}, {0, 116}, {{0, pal::pink}, {1, pal::rose}}),
                  shade(pal::rose, 0.62f), 6));
    draw(img, Shape(ellipse({42, 44}, 12, 7, -0.7f)), soft(withAlpha(pal::white, 0.85f), 4));
    return img;
}

// Picks the piece by number: 1 to 3 have their own case, and any other value gives the wavy
// ribbon, which makeEffects asks for with 4.
Image confetti(int n) {
    Image img(48, 48);
    img.clear({0, 0, 0, 0});
    Vec2 c{24, 24};
    switch (n) {
        case 1:
            draw(img, Shape(roundRect(c, 14, 7, 2.5f, 0.5f)), outlined(pal::pink, 3));
            break;
        case 2:
            draw(img, Shape(circle(c, 10)), outlined(pal::mint, 3));
            break;
        case 3:
            // The qualified name picks the shape builder declared in assetgen, not the star()
            // picture above, which takes no arguments.
            draw(img, Shape(assetgen::star(c, 3, 16, 8, -0.9f, 2.5f)), outlined(pal::sky, 3));
            break;
        default: {
            std::vector<Vec2> pts;
            for (int i = 0; i <= 16; ++i) {
                float t = float(i) / 16;
                pts.push_back({8 + 32 * t, 24 + 7 * std::sin(t * 2 * kPi)});
            }
            draw(img, Shape(stroke(rotateAll(pts, c, -0.5f), 4.5f)), outlined(pal::butter, 3));
            break;
        }
    }
    return img;
}

// n must be 1, 2 or 3, because n - 1 indexes both tables without a check.
Image snip(int n) {
    Image img(64, 64);
    img.clear({0, 0, 0, 0});
    const float bend[] = {0.6f, -0.9f, 0.3f};
    const int count[] = {2, 3, 3};
    for (int k = 0; k < count[n - 1]; ++k) {
        // Centres the hairs around 0, 8 px apart: two hairs get -4 and 4, three get -8, 0 and 8.
        // The curve's last point uses half of off, so the hairs draw closer together at that end.
        float off = (float(k) - float(count[n - 1] - 1) * 0.5f) * 8;
        std::vector<Vec2> pts = sampleCubic({14 + off, 50}, {22 + off, 30 + 10 * bend[n - 1]},
                                            {40 + off, 34 - 14 * bend[n - 1]},
                                            {48 + off * 0.5f, 12 + float(k) * 3}, 16);
        draw(img, Shape(taperedStroke(pts, 2.2f, 1.2f, 4.2f)),
             outlined(hex(0xE6E6E6), hex(0xB0B0B0), 2.5f));
    }
    return img;
}

Image glow() {
    Image img(256, 256);
    img.clear({0, 0, 0, 0});
    Grid g({0, 0, 256, 256}, 0.0f);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Distance from the canvas centre, measured at the pixel's middle and scaled so that 1
            // is the edge.
            float d = length(Vec2{float(x) + 0.5f - 128, float(y) + 0.5f - 128}) / 128;
            float a = clamp01(1 - d);
            // The smooth ramp brings the glow to exactly 0 at d = 1, which the exponential alone
            // would not do, so the corners stay clear. At d = 0.5 this gives 0.5 * 0.577, about
            // 0.29.
            g.at(x, y) = a * a * (3 - 2 * a) * std::exp(-2.2f * d * d);
        }
    img.paint(g, pal::white);
    return img;
}

Image dot() {
    Image img(32, 32);
    img.clear({0, 0, 0, 0});
    Grid g({0, 0, 32, 32}, 0.0f);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float d = length(Vec2{float(x) + 0.5f - 16, float(y) + 0.5f - 16}) / 16;
            // The core is solid up to d = 0.4 (6.4 px) and gone at 0.55 (8.8 px). The halo takes
            // over from there, and its second factor fades it to 0 over the last fifth of the
            // radius.
            float core = clamp01((0.55f - d) / 0.15f);
            float halo = std::exp(-4.5f * d * d) * clamp01((1 - d) / 0.2f);
            g.at(x, y) = std::max(core, halo);
        }
    img.paint(g, pal::white);
    return img;
}

}  // namespace

// Draws every picture first and then hands them over in list order. The first sprite that fails
// ends the run with false, and the ones before it have already been passed on. The names become
// part of the output path, so renaming one here renames the sprite.
bool makeEffects(Context& ctx) {
    struct Item {
        std::string name;
        Image img;
    };
    std::vector<Item> items;
    items.push_back({"bubble", bubble()});
    items.push_back({"foam", foam()});
    items.push_back({"drop", drop()});
    items.push_back({"spray", spray()});
    items.push_back({"air", air()});
    items.push_back({"sparkle", sparkle()});
    items.push_back({"star", star()});
    items.push_back({"heart", heart()});
    for (int i = 1; i <= 4; ++i)
        items.push_back({"confetti_" + std::to_string(i), confetti(i)});
    for (int i = 1; i <= 3; ++i)
        items.push_back({"snip_" + std::to_string(i), snip(i)});
    items.push_back({"glow", glow()});
    items.push_back({"dot", dot()});
    for (const Item& it : items)
        if (!ctx.sprite(it.img, "Effects/" + it.name)) return false;
    return true;
}

}  // namespace assetgen
