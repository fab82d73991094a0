// The studio mark's 42-frame intro: the badge pops in, a comb sweeps an arc that leaves a
// pastel ribbon and sparkles behind, a big sparkle pops in the middle, and everything settles.

#include "Context.h"
#include "Motifs.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr int kSize = 720;
constexpr int kFrames = 42;
// 12 pixels below the badge's centre; the medallion, arc and sparkles are placed from here.
const Vec2 kCentre{360, 372};
constexpr float kArcRadius = 168;
constexpr float kArcFrom = 200 * kPi / 180;
constexpr float kArcTo = 335 * kPi / 180;
// drawBase() finishes its last motion at frame 10. If the badge or medallion is made to move for
// longer, raise this too, or the cached base will freeze part way through.
constexpr float kBaseSettled = 10;

// Progress of f from f0 to f1, held at 0 before and 1 after: phase(5, 0, 8) is 0.625. f0 and f1
// must differ.
float phase(float f, float f0, float f1) {
    return clamp01((f - f0) / (f1 - f0));
}
// Rises past 1 and falls back; a larger s overshoots more. The peak is about 1.10 with the default
// s and about 1.18 with s = 2.4. The exact 0 before the start is what callers test to skip a part
// that has not appeared yet.
float easeOutBack(float t, float s = 1.70158f) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}
// Starts and stops with zero speed: 0.25 maps to about 0.156, 0.5 to 0.5.
float easeInOut(float t) {
    return t * t * (3 - 2 * t);
}

struct TrailSparkle {
    // In degrees, unlike the arc constants. It must lie between 200 and 335, or the comb never
    // reaches it.
    float angle;   // on the arc
    float offset;  // away from the arc's radius
    float radius;
    Rgba color;
};

const TrailSparkle kTrail[] = {
    {212, 40, 16, pal::white},   {236, -44, 11, pal::butter}, {258, 46, 21, pal::white},
    {282, -40, 12, pal::butter}, {304, 44, 15, pal::white},   {322, -38, 10, pal::butter},
};

// The badge and medallion; still from frame 10 on.
void drawBase(Image& img, float f) {
    // The image is reused between frames, so the previous one has to be wiped first. Frame 0 has a
    // badge scale of 0 and stays fully transparent.
    img.clear({0, 0, 0, 0});

    // Badge with a soft shadow.
    float sb = easeOutBack(phase(f, 0, 8));
    if (sb <= 0) return;
    Vec2 bc{360, 360};
    Shape badge(roundRect(bc, 296 * sb, 296 * sb, 150 * sb));
    shadow(img, badge, {0, 12 * sb}, 9, withAlpha(pal::brown, 0.28f));
    draw(img, badge,
         outlined(Paint::radial(bc + Vec2{-60, -90}, 420 * sb,
                                {{0, hex(0xFFFBF5)}, {0.6f, pal::cream}, {1, pal::peach}}),
                  shade(pal::peach, 0.62f), 8 * sb));
    // Cutting a slightly smaller rounded rectangle out of a larger one leaves a thin inner rim.
    draw(img,
         Shape(roundRect(bc, 270 * sb, 270 * sb, 128 * sb))
             .cut(roundRect(bc, 262 * sb, 262 * sb, 121 * sb)),
         flat(withAlpha(pal::peach, 0.8f)));

    // Medallion.
    float sm = easeOutBack(phase(f, 2, 10));
    if (sm > 0) {
        Shape med(circle(kCentre, 214 * sm));
        draw(img, med,
             outlined(
                 Paint::radial(kCentre + Vec2{-50, -70}, 260 * sm,
                               {{0, hex(0xEDE6FF)}, {0.55f, pal::lavender}, {1, hex(0xB29CEB)}}),
                 shade(pal::lavender, 0.6f), 7 * sm));
        draw(img, Shape(ellipse(kCentre + Vec2{-70, -120} * sm, 90 * sm, 38 * sm, -0.5f)),
             soft(withAlpha(pal::white, 0.35f), 18));
    }
}

// Paints back to front: base, ribbon, trail sparkles, comb, big sparkle, small sparkles. Later
// parts cover earlier ones, so moving a block changes what hides what.
void drawFrame(Image& img, int frame, const Image& settledBase) {
    float f = float(frame);
    if (f >= kBaseSettled) {
        img = settledBase;
    } else {
        drawBase(img, f);
    }
    if (easeOutBack(phase(f, 0, 8)) <= 0) return;

    // The comb's sweep and its ribbon.
    float sweep = easeInOut(phase(f, 5, 22));
    float a = kArcFrom + (kArcTo - kArcFrom) * sweep;
    // Too short an arc gives no usable stroke. Frame 6 is the first to pass, with about 0.023
    // radians swept.
    if (f >= 4 && a > kArcFrom + 0.02f) {
        std::vector<Vec2> pts;
        // Roughly one point per 0.03 radians: the full arc gets 78 steps, and the floor of 2
        // covers frame 6, where the division gives 0.
        int n = std::max(2, int((a - kArcFrom) / 0.03f));
        for (int i = 0; i <= n; ++i) {
            float t = kArcFrom + (a - kArcFrom) * float(i) / float(n);
            pts.push_back(kCentre + polar(t, kArcRadius));
        }
        float full = (a - kArcFrom) / (kArcTo - kArcFrom);
        draw(
            img, Shape(taperedStroke(pts, 9, 9 + 19 * full)),
            outlined(Paint::linear(
                         {170, 0}, {560, 0},
                         {{0, pal::pink}, {0.35f, pal::butter}, {0.65f, pal::mint}, {1, pal::sky}}),
                     shade(pal::purple, 0.8f), 5));
        draw(img,
             Shape(taperedStroke(
                 [&] {
                     std::vector<Vec2> h;
                     // The highlight uses the middle three fifths of the ribbon, so it stops short
                     // of both ends. The same angles are recomputed with a radius up to 6 larger,
                     // which puts it off the centre line.
                     for (size_t i = pts.size() / 5; i < pts.size() * 4 / 5; ++i)
                         h.push_back(kCentre + polar(kArcFrom + (a - kArcFrom) * float(i) /
                                                                    float(pts.size() - 1),
                                                     kArcRadius + 6 * full));
                     return h;
                 }(),
                 2, 2, 4 * full + 1)),
             flat(withAlpha(pal::white, 0.7f)));
    }

    // Sparkles born where the comb passes; they twinkle and settle.
    float settle = 1 - phase(f, 28, 40);
    for (size_t i = 0; i < std::size(kTrail); ++i) {
        const TrailSparkle& s = kTrail[i];
        float at = s.angle * kPi / 180;
        if (a < at) continue;
        // Spreads the births evenly by angle over frames 5 to 22, while the comb eases. A sparkle
        // needs both tests. The one at 212 degrees is born at 6.5 but waits for the comb until
        // frame 9; the one at 322 is passed by frame 19 but born at 20.4.
        float born = 5 + 17 * ((at - kArcFrom) / (kArcTo - kArcFrom));
        float pop = easeOutBack(phase(f, born, born + 5), 2.5f);
        float twinkle = 1 + 0.3f * std::sin(f * 1.3f + float(i) * 2.1f) * settle;
        float r = s.radius * pop * twinkle;
        // Also catches pop = 0, when the comb has passed but the birth frame has not come.
        if (r < 1) continue;
        motif::drawSparkle(img, kCentre + polar(at, kArcRadius + s.offset), r, s.color,
                           0.3f * settle * std::sin(f * 0.7f + float(i)),
                           std::clamp(r * 0.14f, 2.0f, 4.0f));
    }

    // The comb rides the arc, teeth toward the middle, then wiggles to rest.
    float sc = easeOutBack(phase(f, 3, 7));
    if (sc > 0) {
        // The sine is 0 at frame 22, so the wiggle starts without a jump, and it has died out by
        // frame 33.
        float wiggle =
            0.22f * std::sin((f - 22) * 1.4f) * (1 - phase(f, 22, 33)) * (f >= 22 ? 1.0f : 0.0f);
        Vec2 p = kCentre + polar(a, kArcRadius + 4);
        motif::drawComb(img, {p, a + kPi / 2 + wiggle, 0.62f * sc}, pal::rose);
    }

    // The big sparkle pops in with an overshoot; two small friends follow.
    float sp = easeOutBack(phase(f, 17, 27), 2.4f);
    if (sp > 0) {
        // The turn ends at frame 30, three frames after the pop, so the sparkle is still rotating
        // as its size settles.
        float spin = (1 - phase(f, 17, 30)) * 0.7f;
        Vec2 c = kCentre + Vec2{0, 38};
        draw(img, Shape(circle(c, 120 * sp)), soft(withAlpha(pal::white, 0.45f), 60));
        draw(img, motif::sparkle(c, 112 * sp, spin, 2.6f),
             outlined(Paint::linear(c + Vec2{0, -110}, c + Vec2{0, 110},
                                    {{0, hex(0xFFF3C4)}, {1, pal::butter}}),
                      shade(pal::orange, 0.72f), 7));
        draw(img, motif::sparkle(c + Vec2{-34, -44} * sp, 18 * sp, spin, 2.6f),
             flat(withAlpha(pal::white, 0.85f)));
        // A happy face: the studio's mascot.
        Xform xf{c, spin, sp};
        // Face positions are in the sparkle's own coordinates; xf moves, turns and scales them, so
        // the face follows the pop and spin.
        Rgba ink = hex(0x6B4A3A);
        for (int s = -1; s <= 1; s += 2) {
            draw(img, Shape(ellipse(xf({24.0f * float(s), 2}), xf.len(7.5f), xf.len(10), spin)),
                 flat(ink));
            // The -2 is not multiplied by s, so both eyes catch the light on the same side.
            draw(img, Shape(circle(xf({24.0f * float(s) - 2, -2}), xf.len(2.6f))),
                 flat(pal::white));
            draw(img, Shape(ellipse(xf({44.0f * float(s), 22}), xf.len(12), xf.len(7), spin)),
                 soft(withAlpha(pal::rose, 0.45f), 6));
        }
        std::vector<Vec2> smile;
        for (int i = 0; i <= 10; ++i) {
            // Sweeps 27 to 153 degrees of an ellipse; the middle point is (0, 27), below the ends,
            // which makes it a smile.
            float t = kPi * (0.15f + 0.7f * float(i) / 10);
            smile.push_back(xf({std::cos(t) * 14, 18 + std::sin(t) * 9}));
        }
        draw(img, Shape(stroke(smile, xf.len(3.2f))), flat(ink));
    }
    float s2 = easeOutBack(phase(f, 23, 31), 2.4f);
    if (s2 > 0) {
        motif::drawSparkle(img, kCentre + Vec2{102, 118}, 30 * s2, pal::pink, 0, 4);
        motif::drawSparkle(img, kCentre + Vec2{-110, 112}, 22 * s2, pal::sky, 0, 4);
    }
}

}  // namespace

bool makeSplash(Context& ctx) {
    Image img(kSize, kSize);
    Image base(kSize, kSize);
    // Drawn once and copied into frames 10 to 41, which saves redrawing the gradients and shadow
    // 32 times.
    drawBase(base, kBaseSettled);
    for (int f = 0; f < kFrames; ++f) {
        drawFrame(img, f, base);
        char name[32];
        // Two digits, 00 to 41, keep the names in frame order when sorted.
        std::snprintf(name, sizeof name, "Sprites/Splash/%02d", f);
        if (!ctx.sprite(img, name)) return false;
    }
    return true;
}

}  // namespace assetgen
