/*
 * Builds small decorative pictures from curves, capsules and circles. The first three functions
 * return a Shape for the caller to paint, while the draw functions paint straight onto an image.
 * Comb, scissors and curl are laid out in their own local units, and Xform maps both the points
 * (xf) and the lengths (xf.len), so a new dimension must go through it to scale with the rest.
 */
#include "Motifs.h"

#include <cmath>

namespace assetgen::motif {

Shape sparkle(Vec2 c, float r, float angle, float thinness) {
    std::vector<Vec2> pts;
    const int n = r > 40 ? 80 : 48;
    for (int i = 0; i < n; ++i) {
        float t = float(i) * 2 * kPi / float(n);
        float cx = std::cos(t), sy = std::sin(t);
        // Raising cosine and sine to a power pulls the diagonals inwards and leaves the four tips
        // at r. With thinness 3 the 45 degree point sits at half of r, and 1 would give a circle.
        // The sign is put back afterwards because pow() of a negative base fails for fractional
        // exponents.
        Vec2 p{std::copysign(std::pow(std::fabs(cx), thinness), cx),
               std::copysign(std::pow(std::fabs(sy), thinness), sy)};
        pts.push_back(c + rotate(p * r, angle));
    }
    return Shape(polygon(std::move(pts), std::max(1.0f, r * 0.03f)));
}

Shape star(Vec2 c, float r, float angle) {
    return Shape(assetgen::star(c, 5, r, r * 0.52f, angle, r * 0.16f));
}

Shape heart(Vec2 c, float size, float angle) {
    std::vector<Vec2> pts;
    const int n = 96;
    float k = size / 34.0f;
    for (int i = 0; i < n; ++i) {
        float t = float(i) * 2 * kPi / float(n);
        float s = std::sin(t);
        // The curve is 32 units wide, so dividing size by 34 makes the heart slightly narrower
        // than size. The minus sign turns its tip downwards on a canvas whose y grows down.
        Vec2 p{16 * s * s * s,
               -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) +
                   2.5f};
        pts.push_back(c + rotate(p * k, angle));
    }
    return Shape(polygon(std::move(pts), size * 0.02f));
}

void drawSparkle(Image& img, Vec2 c, float r, Rgba fill, float angle, float outline) {
    // A negative outline asks for one derived from the radius: r = 50 gives 4.
    float ow = outline >= 0 ? outline : std::clamp(r * 0.08f, 2.0f, 6.0f);
    draw(img, sparkle(c, r, angle), outlined(fill, ow));
    // A small bright core.
    draw(img, Shape(circle(c, r * 0.12f)), soft(withAlpha(pal::white, 0.9f), r * 0.12f));
}

void drawComb(Image& img, const Xform& xf, Rgba color) {
    Shape s;
    s.add(roundRect(xf({0, -24}), xf.len(100), xf.len(24), xf.len(22), xf.angle));
    for (int i = 0; i < 10; ++i) {
        // Nine gaps of 164 / 9 spread ten teeth evenly from -82 to 82.
        float x = -82 + float(i) * (164.0f / 9.0f);
        s.add(capsule(xf({x, -8}), xf({x, 52}), xf.len(6.5f), xf.len(5.5f)));
    }
    draw(img, s, outlined(color, xf.len(7)));
    draw(img, Shape(capsule(xf({-70, -34}), xf({60, -34}), xf.len(5))),
         flat(withAlpha(pal::white, 0.55f)));
}

void drawScissors(Image& img, const Xform& xf, Rgba handle, Rgba blade) {
    // Each half has its blade on one side and its handle on the other, so the two cross at the
    // origin. The second half covers the first, and the pivot goes on last to hide the joint.
    for (int side = -1; side <= 1; side += 2) {
        float m = float(side);
        Shape b;
        b.add(taperedStroke({xf({-10 * m, 14}), xf({18 * m, -60}), xf({44 * m, -150})}, xf.len(19),
                            xf.len(4)));
        draw(img, b, outlined(blade, shade(blade, 0.55f), xf.len(6)));
        draw(img, Shape(capsule(xf({8 * m, -30}), xf({34 * m, -128}), xf.len(3))),
             flat(withAlpha(pal::white, 0.7f)));
        Shape h;
        h.add(capsule(xf({0, 0}), xf({-40 * m, 62}), xf.len(12)));
        h.add(ring(xf({-52 * m, 92}), xf.len(30), xf.len(12)), xf.len(6));
        draw(img, h, outlined(handle, xf.len(6)));
    }
    draw(img, Shape(circle(xf({0, 0}), xf.len(10))), outlined(pal::butter, xf.len(4)));
}

void drawCurl(Image& img, const Xform& xf, Rgba color) {
    // A swirl of hair: an S-shaped lock that ends in a curl.
    std::vector<Vec2> pts = sampleCubic({-70, 80}, {-110, -20}, {40, 40}, {30, -40}, 30);
    Vec2 end = pts.back();
    Vec2 centre = end + Vec2{-26, -6};
    float a0 = std::atan2(end.y - centre.y, end.x - centre.x);
    for (int i = 1; i <= 24; ++i) {
        float t = float(i) / 24;
        // The spiral makes 0.85 of a turn while its radius shrinks from 26.5 to about 12. The
        // starting radius is close to the distance from centre to end, which keeps the join
        // smooth.
        pts.push_back(centre + polar(a0 - t * 1.7f * kPi, 26.5f * (1 - 0.55f * t)));
    }
    std::vector<Vec2> world;
    std::vector<float> radii;
    for (size_t i = 0; i < pts.size(); ++i) {
        float t = float(i) / float(pts.size() - 1);
        world.push_back(xf(pts[i]));
        // Before scaling, the radius starts at 9, swells to nearly 28 about a third of the way
        // along, and tapers to 6.
        radii.push_back(xf.len(6 + 22 * std::sin(std::min(1.0f, t * 1.4f) * kPi) * (1 - t * 0.3f) +
                               3 * (1 - t)));
    }
    draw(img, Shape(stroke(world, radii)), outlined(color, xf.len(6)));
    // Strand lines inside the lock.
    for (float off : {-0.35f, 0.3f}) {
        std::vector<Vec2> s;
        // Starting at 6 and stopping 14 points early keeps the lines off both tips, and also
        // guarantees that the neighbours i - 1 and i + 1 exist.
        for (size_t i = 6; i + 14 < world.size(); ++i) {
            Vec2 d = world[i + 1] - world[i - 1];
            float l = length(d);
            Vec2 n{-d.y / l, d.x / l};
            s.push_back(world[i] + n * (radii[i] * off));
        }
        std::vector<float> r(s.size());
        for (size_t i = 0; i < r.size(); ++i)
            r[i] = xf.len(1.2f + 1.6f * std::sin(float(i) / float(r.size() - 1) * kPi));
        draw(img, Shape(stroke(s, r)), flat(shade(color, 0.78f)));
    }
}

}  // namespace assetgen::motif
