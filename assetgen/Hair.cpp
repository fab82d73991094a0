// The hair pictures: five customers' styles, each in three zones (back, middle, front), four
// states and five grades, drawn in light grey so the game's dye tint gives every colour. All
// pictures of a zone share one canvas and have their pivot on the head centre (head circle of
// radius 170 px around it).

#include "Context.h"
#include "HairPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace assetgen {

namespace {

// The order matters: drawLook uses the value as the column of its table, so a state added or moved
// here needs the same change in each row there.
enum class State { Normal, Straight, Wave1, Wave2 };
enum class Kind { Front, Middle, Back };

// The result becomes a folder name in the sprite path that makeHair builds, so changing a string
// moves the written files.
const char* stateName(State s) {
    switch (s) {
        case State::Normal:
            return "normal";
        case State::Straight:
            return "straight";
        case State::Wave1:
            return "wave1";
        case State::Wave2:
            return "wave2";
    }
    return "";
}
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Front:
            return "front";
        case Kind::Middle:
            return "middle";
        case Kind::Back:
            return "back";
    }
    return "";
}

// Canvas size and head-centre position per zone.
HairFrame frameOf(Kind k) {
    // The four numbers are width, height and the head centre's pixel position counted from the top
    // left. Shapes are placed in head coordinates with y pointing up. The longest back length is
    // -655, which lands at pixel row 300 + 655 = 955 of 1100 and leaves room for tips and outline.
    switch (k) {
        case Kind::Back:
            return {760, 1100, 380, 300};
        case Kind::Middle:
            return {760, 900, 380, 200};
        case Kind::Front:
            return {600, 820, 300, 260};
    }
    return {};
}

// The swing depends on the height y and not on the position along a lock. Locks with the same
// wavelength and phase therefore bend together, and longer hair shows more waves instead of
// stretched ones.
float wave(float y, float wavelength, float phase) {
    return std::sin(2 * kPi * y / wavelength + phase);
}

// --- back: the mass behind the head and shoulders ------------------------------------------

float backLength(int g) {
    // Grade 1 ends at -175, just below the head circle of radius 170, and each grade adds 120, so
    // grade 5 ends at -655.
    return -175.0f - 120.0f * float(g - 1);
}

// Draws the back zone for one state: a round cap behind the head first, then locks or rings hung
// from it, then one dark patch shared by all four states. The cap grows by 8 px per grade, and
// `deep` widens the hair as it gets longer.
void drawBack(HairPicture& h, State st, int g) {
    float L = backLength(g);
    const float deep = float(g - 1) / 4.0f;  // 0 short .. 1 long
    switch (st) {
        case State::Normal: {
            h.addCircle({0, 8}, 200 + 8 * float(g), 0);
            const int n = 7;
            for (int i = 0; i < n; ++i) {
                // Runs from -1 at the left lock to 1 at the right one, with 0 for the middle lock
                // i = 3. Dividing by n - 1 is why n has to be at least 2.
                float s = -1 + 2 * float(i) / float(n - 1);
                // The middle locks hang up to 22 lower than the outer ones, and the sine moves the
                // ends by up to 10 so they don't line up. Lock 0 has s = -1 and sine 0, so it gets
                // exactly L.
                float len = L - 22 * (1 - s * s) + 10 * std::sin(float(i) * 2.3f);
                float spread = 205 + 70 * deep;
                Lock l = makeLock(
                    28,
                    [&](float t) {
                        float y = 40 + (len + 30 - 40) * t;
                        // Reaches 1 at t = 0.625 and stays there, so a lock spreads to its full
                        // width in the upper part and then hangs straight. The t to the fourth
                        // term below pulls the last stretch in by up to 22.
                        float bulge = std::sin(std::min(1.0f, t * 1.6f) * kPi / 2);
                        float x = s * (150 + (spread - 150) * bulge) - s * 22 * t * t * t * t;
                        return Vec2{x, y};
                    },
                    [&](float t) { return 48 - 18 * t * t; });
                h.addLock(l, 26);
                if (g > 1) {
                    h.strandAlong(l, 0.25f, 0.35f, 0.92f);
                    if (i % 2 == 0) h.strandAlong(l, -0.45f, 0.5f, 0.85f);
                }
                // The second lock from either side gets the highlight, which keeps the two
                // highlights symmetrical and off the outline.
                if (i == 1 || i == n - 2) h.shine({l.pts[12], l.pts[15], l.pts[18]}, 5, 0.45f);
            }
            break;
        }
        case State::Straight: {
            h.addCircle({0, 8}, 200 + 8 * float(g), 0);
            const int n = 7;
            for (int i = 0; i < n; ++i) {
                float s = -1 + 2 * float(i) / float(n - 1);
                float x0 = s * (160 + 8 * float(g)), x1 = s * (176 + 56 * deep);
                // The path runs 60 past L on purpose. The flat cut further down then goes through
                // the full width of the locks and not through their round ends.
                Lock l = makeLock(
                    12,
                    [&](float t) {
                        return Vec2{x0 + (x1 - x0) * t, 40 + (L - 60 - 40) * t};
                    },
                    [&](float) { return 44.0f; });
                h.addLock(l, 0);
                if (g > 1 && i != 3) h.strandAlong(l, 0.75f, 0.25f, 1.0f, 2.4f);
            }
            // The cut has to follow the loop, since it trims the locks that are already in the
            // mass. All seven then end at the same height L.
            h.cutFlat(L, 5);
            h.shine({{-150, -60}, {-150, -100}, {-150, -140}}, 5, 0.4f);
            h.shine({{150, -60}, {150, -100}, {150, -140}}, 5, 0.4f);
            break;
        }
        case State::Wave1: {
            h.addCircle({0, 8}, 204 + 8 * float(g), 0);
            const int n = 7;
            for (int i = 0; i < n; ++i) {
                float s = -1 + 2 * float(i) / float(n - 1);
                float len = L - 14 * (1 - s * s);
                float spread = 210 + 70 * deep;
                Lock l = makeLock(
                    40,
                    [&](float t) {
                        float y = 40 + (len + 30 - 40) * t;
                        float bulge = std::sin(std::min(1.0f, t * 2.0f) * kPi / 2);
                        // The wave fades in with the distance below the root: 0 at y = 40, full
                        // strength of 24 from y = -120 down. Without the fade the roots would be
                        // pushed sideways off the cap.
                        float amp = 24 * std::min(1.0f, (40 - y) / 160);
                        float x = s * (150 + (spread - 150) * bulge) + amp * wave(y, 250, 0.6f) +
                                  s * 18 * t * t * t;
                        return Vec2{x, y};
                    },
                    [&](float t) { return 50 - 16 * t * t; });
                h.addLock(l, 24);
                if (g > 1) {
                    h.strandAlong(l, 0.2f, 0.3f, 0.93f);
                    if (i % 2) h.strandAlong(l, -0.5f, 0.45f, 0.9f);
                }
            }
            break;
        }
        case State::Wave2: {
            // Curls: a cloud of rings with a bumpy top.
            h.addCircle({0, 10}, 202 + 8 * float(g), 0);
            for (int a = 0; a <= 8; ++a) {
                // Half a circle from right to left over the top, in nine steps, so the bumps sit
                // on the upper rim of the cap and the columns below cover the rest.
                float ang = kPi * (float(a) / 8.0f);
                h.addCircle(Vec2{0, 10} + polar(ang, 196 + 8 * float(g)), 42, 10);
            }
            const int cols = 8;
            float spread = 225 + 66 * deep;
            for (int c = 0; c < cols; ++c) {
                float s = -1 + 2 * float(c) / float(cols - 1);
                float x = s * spread;
                float len = L + 8 - 16 * (1 - s * s);
                // At least two rows, because the row height divides by rows - 1. For grade 1 the
                // outer column has len = -167, so 207 / 46 gives 4 and one more makes 5 rings,
                // spaced 51.75 apart.
                int rows = std::max(2, int((40 - len) / 46.0f) + 1);
                for (int r = 0; r < rows; ++r) {
                    float y = 30 - (40 - len) * float(r) / float(rows - 1);
                    // Neighbours in a row and in a column get opposite shifts, so the rings
                    // interlock instead of forming a plain grid.
                    float zig = ((r + c) % 2 ? 12.0f : -12.0f);
                    float rad = 40 - 6 * float(r) / float(rows);
                    Vec2 p{x + zig - s * 10 * float(r) / float(rows), y};
                    h.addCircle(p, rad, 12);
                    // Rings close to the middle of the head get no mark: it takes a height below
                    // -60, or a place more than 190 out and below 0.
                    if (y < -60 || (std::fabs(x) > 190 && y < 0)) {
                        // A little curl mark on the ringlet.
                        std::vector<Vec2> arc;
                        for (int k = 0; k <= 12; ++k) {
                            float t = kPi * (0.7f + 1.4f * float(k) / 12);
                            arc.push_back(p + polar(t + (zig > 0 ? 0.5f : -0.5f), rad * 0.62f));
                        }
                        h.strand(arc, 2.4f);
                    }
                }
            }
            break;
        }
    }
    // Depth behind the neck.
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.55f);
}

// --- middle: the side locks framing the face -------------------------------------------------

float middleLength(int g) {
    // Ends above the back hair of the same grade: -130 against -175 at grade 1, and -602 against
    // -655 at grade 5.
    return -130.0f - 118.0f * float(g - 1);
}

// Draws the side locks twice, once per side. The locks are worked out for the right side and M
// mirrors them for the left, while rings and highlights are placed with `side` as a factor. Keep
// to one of the two ways for a shape, or it ends up on the wrong side.
void drawMiddle(HairPicture& h, State st, int g) {
    float L = middleLength(g);
    for (int side = -1; side <= 1; side += 2) {
        auto M = [&](const Lock& l) { return side < 0 ? mirrored(l) : l; };
        switch (st) {
            case State::Normal: {
                Lock a = M(makeLock(
                    30,
                    [&](float t) {
                        float y = 112 + (L + 8 - 112) * t;
                        float x = 152 + 28 * std::sin(std::min(1.0f, t * 2.5f) * kPi / 2);
                        // Below y = -160 the lock drifts outward by 12 px for each 100 px of drop,
                        // so at y = -360 it stands 24 further out. Grade 1 stops at -122 and never
                        // gets there.
                        if (y < -160) x += (-160 - y) * 0.12f;
                        x -= 16 * t * t * t * t;
                        return Vec2{x, y};
                    },
                    [&](float t) {
                        // The radius rises from 26 to 44 by half way and ends at 44 - 34 = 10. The
                        // path stops 8 above L, so the thin tip comes out close to L.
                        return 26 + 18 * std::sin(std::min(1.0f, t * 2) * kPi / 2) -
                               34 * t * t * t * t;
                    }));
                Lock b = M(makeLock(
                    24,
                    [&](float t) {
                        float y = 95 + (L + 40 - 95) * t;
                        float x = 198 + 22 * std::sin(t * kPi / 2);
                        if (y < -160) x += (-160 - y) * 0.14f;
                        return Vec2{x, y};
                    },
                    [&](float t) { return 28 - 18 * t * t; }));
                // The outer lock goes in first with no blending, and the inner one is then blended
                // onto it. Lock b stops 40 above L, so it looks like a shorter layer behind a.
                h.addLock(b, 0);
                h.addLock(a, 16);
                h.strandAlong(a, -0.3f, 0.2f, 0.85f);
                h.strandAlong(a, 0.45f, 0.4f, 0.9f);
                h.shine({a.pts[6], a.pts[9], a.pts[12]}, 5, 0.55f);
                break;
            }
            case State::Straight: {
                // A sleek curtain of straight strands with an even, blunt end.
                const float xs[] = {150, 175, 199};
                // The tops step down as the strands move outward, to follow the round of the head:
                // the points (150, 100), (175, 66) and (199, 22) lie about 180, 187 and 200 from
                // its centre.
                const float tops[] = {100, 66, 22};
                // This state takes its length from backLength and not from L. At grade 3 the
                // curtain ends at -415, where the other states' side locks would use -366.
                float end = backLength(g);
                for (int i = 0; i < 3; ++i) {
                    Lock l = M(makeLock(
                        8,
                        [&](float t) {
                            // Runs 40 past the end, so the cut below meets straight sides. With a
                            // radius of 22 and 24 or 25 between centres, the three strands overlap
                            // into one sheet.
                            return Vec2{xs[i], tops[i] + (end - 40 - tops[i]) * t};
                        },
                        [&](float) { return 22.0f; }));
                    h.addLock(l, 0);
                    // The outermost strand has no neighbour further out, so it gets no line along
                    // its outer edge.
                    if (i < 2) h.strandAlong(l, 1.0f, 0.12f, 1.0f, 2.4f);
                    h.strandAlong(l, 0.1f, 0.3f, 1.0f, 2.0f);
                }
                // Ends level with the back for one clean line.
                h.cutFlat(end, 3);
                h.shine(
                    {{float(side) * 166, 60}, {float(side) * 166, 20}, {float(side) * 166, -20}}, 5,
                    0.55f);
                break;
            }
            case State::Wave1: {
                Lock a = M(makeLock(
                    40,
                    [&](float t) {
                        float y = 125 + (L + 10 - 125) * t;
                        // Fades the wave in over the first 90 px below the root at y = 125. Lock b
                        // does the same from its own root at 95, so both start still and then
                        // swing in step through the shared wavelength and phase.
                        float amp = 17 * std::min(1.0f, (125 - y) / 90);
                        float x = 182 + amp * wave(y, 210, 0.2f);
                        if (y < -160) x += (-160 - y) * 0.12f;
                        return Vec2{x, y};
                    },
                    [&](float t) {
                        return 30 + 10 * std::sin(std::min(1.0f, t * 2) * kPi / 2) -
                               26 * t * t * t * t;
                    }));
                Lock b = M(makeLock(
                    34,
                    [&](float t) {
                        float y = 95 + (L + 40 - 95) * t;
                        float amp = 15 * std::min(1.0f, (95 - y) / 90);
                        float x = 214 + amp * wave(y, 210, 0.2f);
                        if (y < -160) x += (-160 - y) * 0.14f;
                        return Vec2{x, y};
                    },
                    [&](float t) { return 26 - 14 * t * t; }));
                h.addLock(b, 0);
                h.addLock(a, 14);
                h.strandAlong(a, -0.2f, 0.15f, 0.9f);
                h.strandAlong(a, 0.5f, 0.35f, 0.9f);
                break;
            }
            case State::Wave2: {
                // Never fewer than two, as the next lines divide by rows - 1. At grade 1, 250 / 40
                // gives 6 and one more makes 7 curls.
                int rows = std::max(2, int((120 - L) / 40.0f) + 1);
                for (int r = 0; r < rows; ++r) {
                    // The last curl's centre is 26 above L. At grade 1 that is -104 with a radius
                    // of about 28.7, so its lower edge lies near -133, close to L = -130.
                    float y = 110 - (110 - (L + 26)) * float(r) / float(rows - 1);
                    float zig = (r % 2 ? 9.0f : -9.0f);
                    float x = 186 + zig + (y < -160 ? (-160 - y) * 0.1f : 0);
                    float rad = 33 - 5 * float(r) / float(rows);
                    Vec2 p{float(side) * x, y};
                    h.addCircle(p, rad, 10);
                    if (r > 0) {
                        std::vector<Vec2> arc;
                        for (int k = 0; k <= 10; ++k) {
                            float t =
                                kPi * (0.8f + 1.3f * float(k) / 10) + (zig > 0 ? 0.6f : -0.4f);
                            arc.push_back(p + polar(t, rad * 0.55f));
                        }
                        h.strand(arc, 2.4f);
                    }
                    // Every second curl gets a smaller companion further out. The limit of L + 60
                    // keeps those from hanging beside the tapering end.
                    if (r % 2 == 0 && y > L + 60) {
                        Vec2 q{float(side) * (226 + (y < -160 ? (-160 - y) * 0.12f : 0)), y - 20};
                        h.addCircle(q, 25, 10);
                    }
                }
                h.shine({{float(side) * 172, 112}, {float(side) * 180, 100}}, 5, 0.6f);
                break;
            }
        }
    }
}

// --- front: the fringe over the forehead -----------------------------------------------------

// The lowest point of the fringe's fill: from just under the hairline (grade 1) to over the
// eyes (grade 5); its outline ends 6 px lower.
float frontTip(int g) {
    // By grade this gives 96, 60, 24, -12 and -48. Several branches compare T with a limit near
    // 30, so the fringe changes its construction at about grade 3.
    return 96.0f - 36.0f * float(g - 1);
}

// Angles are in degrees, with 0 to the right and 90 straight up. A span of 112 to 142 therefore
// lies left of the crown. The arc's centre is 6 above the head centre, the same as most fringe
// caps, so the highlight runs parallel to their edge.
void crownShine(HairPicture& h, float r, float a0, float a1, float width) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 12; ++i) {
        float a = (a0 + (a1 - a0) * float(i) / 12) * kPi / 180;
        pts.push_back(Vec2{0, 6} + polar(a, r));
    }
    h.shine(pts, width, 0.8f);
}

// Draws the fringe for one state, with T as the height that the lowest tips aim for. Where a cap
// is cut along a straight line, that cut comes before the locks or curls are added, since these
// must hang below it.
void drawFront(HairPicture& h, State st, int g) {
    float T = frontTip(g);
    switch (st) {
        case State::Normal: {
            // Side-swept bangs: a cap and five tapered locks.
            h.mass().add(circle(h.P(0, 6), 202)).clip(halfPlane(h.P(0, 100), {0, 1}), 20);
            struct B {
                float x0, x1, tip;
            };
            // Start and end position of a lock, and the height of its tip. The tips rise towards
            // the sides from the lock that ends at T itself, which gives the fringe its curved
            // lower edge.
            const B bangs[] = {{-140, -172, T + 30}, {-95, -70, T + 8}, {-35, 5, T},
                               {30, 72, T + 6},      {95, 130, T + 16}, {140, 174, T + 34}};
            for (const B& b : bangs) {
                // The two locks at the temples start lower, at 112 instead of 130, and are
                // thinner, because the cap is narrower in height there.
                bool sideLock = std::fabs(b.x0) > 120;
                float y0 = sideLock ? 112 : 130;
                Lock l = makeLock(
                    20,
                    [&](float t) {
                        Vec2 a{b.x0, y0}, c{b.x1, b.tip + 6};
                        // The control point has gone half of the way down but only a fifth of the
                        // way across. The lock therefore drops first and sweeps sideways near its
                        // end.
                        Vec2 m{b.x0 + (b.x1 - b.x0) * 0.2f, (y0 + b.tip) * 0.5f};
                        return quadratic(a, m, c, t);
                    },
                    [&](float t) { return (sideLock ? 30.0f : 38.0f) * (1 - 0.85f * t * t); });
                // The path stops 6 above the tip, where a radius of 38 has shrunk to 38 * 0.15 =
                // 5.7, so the point of the lock comes out at the wanted height.
                h.addLock(l, 14);
                h.strandAlong(l, 0.1f, 0.2f, 0.75f, 2.4f);
            }
            crownShine(h, 150, 112, 142, 8);
            crownShine(h, 152, 62, 74, 6);
            break;
        }
        case State::Straight: {
            // Blunt, even bangs with crisp corners: a dome whose sides fall straight down.
            h.mass().add(circle(h.P(0, 44), 168));
            // The dome alone is wide enough for grades 1 and 2, with T at 96 and 60. From grade 3
            // on a block is added that spans 54 down to T - 10, so the cut at T + 6 still goes
            // through straight sides.
            if (T < 34)
                h.mass().add(roundRect(h.P(0, (44 + T) * 0.5f), 168, (44 - T) * 0.5f + 10, 4));
            h.cutFlat(T + 6, 3);
            // The strands start closer together and fan out to their full spacing of 34 at the
            // hem. They stop 10 above the cut, which leaves its edge unbroken.
            for (int i = -4; i <= 4; ++i) {
                float x = float(i) * 34;
                h.strand({{x * 0.8f, 150}, {x * 0.95f, 110}, {x, T + 16}}, 2.4f);
            }
            // Sleek shine: short dashes between the strands along the crown.
            for (int i = -3; i <= 3; ++i) {
                float a = 90 - float(i) * 11.5f;
                std::vector<Vec2> dash;
                for (int k = 0; k <= 4; ++k) {
                    float t = (a - 4 + 2 * float(k)) * kPi / 180;
                    dash.push_back(Vec2{0, -10} + polar(t, 152));
                }
                h.shine(dash, 6, 0.75f);
            }
            break;
        }
        case State::Wave1: {
            // Cutting the cap at 96 before the bangs go in leaves a hairline for them to hang
            // over. The other way round, the cut would take their lower parts off as well.
            h.mass().add(circle(h.P(0, 6), 206)).clip(halfPlane(h.P(0, 96), {0, 1}), 20);
            struct B {
                float x0, x1, tip, bend;
            };
            // The fourth number bends a lock: the first control point moves sideways by it and the
            // second by the opposite amount, which turns the path into an S. The signs alternate,
            // so neighbours curve against each other.
            const B bangs[] = {{-150, -176, T + 26, -30},
                               {-78, -112, T + 4, 34},
                               {10, -8, T, -38},
                               {92, 118, T + 8, 34},
                               {155, 178, T + 28, -28}};
            for (const B& b : bangs) {
                Lock l = makeLock(
                    24,
                    [&](float t) {
                        // Ends 16 above the tip, matching the final radius of 46 - 30 = 16, so the
                        // lower edge of the lock meets b.tip.
                        Vec2 a{b.x0, 160}, d{b.x1, b.tip + 16};
                        Vec2 c1{b.x0 + b.bend, 115}, c2{b.x1 - b.bend, b.tip + 56};
                        return cubic(a, c1, c2, d, t);
                    },
                    [&](float t) { return 46 - 30 * t * t; });
                h.addLock(l, 16);
                h.strandAlong(l, 0.05f, 0.2f, 0.8f, 2.4f);
            }
            crownShine(h, 152, 110, 140, 8);
            break;
        }
        case State::Wave2: {
            h.mass().add(circle(h.P(0, 6), 204)).clip(halfPlane(h.P(0, 90), {0, 1}), 16);
            for (int a = 0; a <= 8; ++a) {
                // From about 40 to 140 degrees, which puts the bumps on the upper part of the cap
                // and leaves the temples smooth.
                float ang = kPi * (0.22f + 0.56f * float(a) / 8.0f);
                h.addCircle(Vec2{0, 6} + polar(ang, 196), 30, 8);
            }
            // A row of curls across the forehead, tips at T.
            const int n = 7;
            for (int i = 0; i < n; ++i) {
                float x = -150 + 300 * float(i) / float(n - 1);
                float r = 27 + (i % 2 ? 0.0f : 3.0f);
                // Adding the radius puts the lower edge of the curl, not its centre, at T. The
                // middle curl touches T, and those at x = 150 or -150 sit 18 higher.
                float y = T + r + std::fabs(x) * 0.12f;
                h.addCircle({x, y}, r, 8);
                // A second, larger curl 40 above fills the space between the front row and the
                // cap.
                h.addCircle({x * 0.9f, y + 40}, r + 6, 10);
                std::vector<Vec2> arc;
                for (int k = 0; k <= 14; ++k) {
                    float t = float(k) / 14;
                    // The radius shrinks from 0.65 to 0.3 of the curl while the angle turns by 1.6
                    // half circles, so the line winds inward as a spiral.
                    arc.push_back(Vec2{x, y} +
                                  polar(kPi * (0.6f + 1.6f * t), r * (0.65f - 0.35f * t)));
                }
                h.strand(arc, 2.4f);
            }
            crownShine(h, 150, 114, 136, 7);
            break;
        }
    }
}

// The look table holds plain function pointers that take a picture and a grade. Wrappers like this
// one fix the state, so the shared drawing functions fit into it.
void drawBackNormal(HairPicture& h, int g) {
    drawBack(h, State::Normal, g);
}
void drawMiddleNormal(HairPicture& h, int g) {
    drawMiddle(h, State::Normal, g);
}
void drawFrontNormal(HairPicture& h, int g) {
    drawFront(h, State::Normal, g);
}

// --- the customers' own styles, as they come in ---------------------------------------------
// Each style draws its own pictures in every state, on the same zones and grade lengths, so
// every tool works the same on each.

enum class HairStyle { Long, Curly, Puffs, Bob, Braids };

// The name is used as a folder for the main pictures and again for the portraits, so both sets
// change together.
const char* styleName(HairStyle s) {
    switch (s) {
        case HairStyle::Long:
            return "Hair01";
        case HairStyle::Curly:
            return "Hair02";
        case HairStyle::Puffs:
            return "Hair03";
        case HairStyle::Bob:
            return "Hair04";
        case HairStyle::Braids:
            return "Hair05";
    }
    return "";
}

// A curl mark inside a round lock.
void curlMark(HairPicture& h, Vec2 c, float r, float turn) {
    // The arc covers 1.4 half circles, about 252 degrees, and so stays open. `turn` rotates the
    // opening, and callers vary it between neighbours to keep the marks from looking stamped.
    std::vector<Vec2> arc;
    for (int k = 0; k <= 12; ++k) {
        float t = kPi * (0.7f + 1.4f * float(k) / 12) + turn;
        arc.push_back(c + polar(t, r * 0.58f));
    }
    h.strand(arc, 2.4f);
}

// A bumpy mass: round locks of radius `bump` packed between two heights, `halfWidth(y)` wide.
// The rows are laid from the bottom up, so a longer mass moves its whole lower edge down.
void coilCloud(HairPicture& h, float top, float bottom,
               const std::function<float(float)>& halfWidth, float bump, bool marks) {
    // Rows are 1.2 and columns 1.35 radii apart, both well below the 2 at which circles would
    // merely touch. A bump of 30 gives steps of 36 and 40.5, so the mass has no holes.
    const float dy = bump * 1.2f;
    int row = 0;
    // The first centre is one radius above `bottom`, so the lowest circles just reach it. If that
    // is already above `top`, nothing is drawn, and puffsFront relies on this for short grades.
    for (float y = bottom + bump; y <= top; y += dy, ++row) {
        const float w = halfWidth(y);
        const float dx = bump * 1.35f;
        // Odd rows move by half a column, like bricks, which closes the gaps between the circles
        // of the row below.
        const float shift = (row % 2) ? dx * 0.5f : 0;
        for (float x = -w + shift; x <= w; x += dx) {
            h.addCircle({x, y}, bump, 8);
            if (marks && (row + int(std::lround(x / dx))) % 3 == 0)
                curlMark(h, {x, y}, bump, x * 0.01f);
        }
    }
}

// Curly: soft ringlets all over.
void curlyBack(HairPicture& h, int g) {
    // Curly hair behind the head: a cap with a bumpy upper rim, then seven columns of ringlets.
    // `deep` goes from 0 at grade 1 to 1 at grade 5 and widens the columns from 215 to 287.
    const float L = backLength(g), deep = float(g - 1) / 4.0f;
    h.addCircle({0, 10}, 200 + 8 * float(g), 0);
    for (int a = 0; a <= 10; ++a)
        h.addCircle(Vec2{0, 10} + polar(kPi * float(a) / 10.0f, 198 + 8 * float(g)), 38, 10);
    const int cols = 7;
    const float spread = 215 + 72 * deep;
    for (int c = 0; c < cols; ++c) {
        const float s = -1 + 2 * float(c) / float(cols - 1);
        const float len = L + 10 - 18 * (1 - s * s);
        // For the outer column at grade 1, len is -165, so 195 / 52 gives 3 and one more makes 4
        // ringlets between y = 20 and y = -165. The minimum of 2 protects the division by rows -
        // 1.
        const int rows = std::max(2, int((30 - len) / 52.0f) + 1);
        for (int r = 0; r < rows; ++r) {
            const float y = 20 - (20 - len) * float(r) / float(rows - 1);
            const float x = s * spread + ((r + c) % 2 ? 14.0f : -14.0f);
            const float rad = 46 - 6 * float(r) / float(rows);
            h.addCircle({x, y}, rad, 14);
            if (y < -40) curlMark(h, {x, y}, rad, (r + c) % 2 ? 0.5f : -0.5f);
        }
    }
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.5f);
}

// Two columns on either side: the inner at 182 starting at 110, the outer at 222 starting at 70,
// where the head curves away. Both end with a centre 30 above L, and the last radius of about 31
// brings the lower edge to L.
void curlyMiddle(HairPicture& h, int g) {
    const float L = middleLength(g);
    for (int side = -1; side <= 1; side += 2) {
        for (int col = 0; col < 2; ++col) {
            const float x0 = col ? 222.0f : 182.0f, top = col ? 70.0f : 110.0f;
            const int rows = std::max(2, int((top - L) / 44.0f) + 1);
            for (int r = 0; r < rows; ++r) {
                const float y = top - (top - (L + 30)) * float(r) / float(rows - 1);
                const float x = x0 + (r % 2 ? 10.0f : -10.0f) + (y < -160 ? (-160 - y) * 0.1f : 0);
                const float rad = 34 - 4 * float(r) / float(rows);
                h.addCircle({float(side) * x, y}, rad, 12);
                if (r > 0) curlMark(h, {float(side) * x, y}, rad, r % 2 ? 0.6f : -0.4f);
            }
        }
        h.shine({{float(side) * 178, 104}, {float(side) * 188, 90}}, 5, 0.6f);
    }
}

void curlyFront(HairPicture& h, int g) {
    const float T = frontTip(g);
    h.mass().add(circle(h.P(0, 6), 204)).clip(halfPlane(h.P(0, 104), {0, 1}), 16);
    for (int a = 0; a <= 8; ++a)
        h.addCircle(Vec2{0, 6} + polar(kPi * (0.2f + 0.6f * float(a) / 8.0f), 196), 32, 8);
    // Loose ringlets falling over the forehead, their lowest at T.
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        const float x = -140 + 280 * float(i) / float(n - 1);
        const float r = 30;
        const float tip = T + std::fabs(x) * 0.1f;
        // Ringlets are stacked down from 110 in steps of 39 until the last one is near. At grade 3
        // the one at x = -28 has its tip at 26.8: circles go at 110 and 71, and the closing circle
        // below goes at 56.8.
        for (float y = 110; y > tip + r * 0.9f; y -= r * 1.3f) {
            h.addCircle({x + (i % 2 ? 6.0f : -6.0f), y}, r, 8);
        }
        // This last ringlet is placed from the tip upward, so its lower edge is exact whatever the
        // stacking above left over.
        h.addCircle({x, tip + r}, r, 8);
        curlMark(h, {x, tip + r}, r, i % 2 ? 0.5f : -0.5f);
    }
    crownShine(h, 150, 112, 140, 8);
}

// Coily puffs: a rounded hairline and two big puffs high at the sides.
void puffsBack(HairPicture& h, int g) {
    const float L = backLength(g), deep = float(g - 1) / 4.0f;
    h.addCircle({0, 10}, 196 + 8 * float(g), 0);
    for (int a = 0; a <= 12; ++a)
        h.addCircle(Vec2{0, 10} + polar(kPi * float(a) / 12.0f, 196 + 8 * float(g)), 24, 6);
    // A soft coily cloud behind the shoulders, fuller as it grows.
    coilCloud(
        h, 0, L,
        [&](float y) {
            // Goes from 0 at the top of the cloud to 1 at L, and the clamp holds it there for rows
            // outside. The cloud swells quickly and then narrows by up to 40 at its lower end. At
            // grade 1 the half width there is 170 + 80 - 40 = 210.
            const float t = std::clamp(-y / std::max(1.0f, -L), 0.0f, 1.0f);
            return 170 + (80 + 60 * deep) * std::sin(std::min(1.0f, t * 1.4f) * kPi / 2) -
                   40 * t * t;
        },
        30, true);
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.5f);
}

void puffsMiddle(HairPicture& h, int g) {
    // Tied just behind the ears, each puff hangs from its band and grows downward.
    const float rx = 50 + 5 * float(g - 1), ry = 40 + 30 * float(g - 1);
    for (int side = -1; side <= 1; side += 2) {
        const float sx = float(side);
        // Subtracting ry keeps the top of the puff at 80 in every grade, so growth goes downward.
        // Grade 1 spans 80 to 0, and grade 5, with ry = 160, spans 80 to -240.
        const Vec2 c{sx * (196 + 0.3f * rx), 80 - ry};
        h.mass().add(ellipse(h.P(c), rx, ry), 0);
        // The rim has the same number of bumps at each grade, so they sit further apart on a
        // larger puff.
        const int bumps = 16;
        for (int b = 0; b < bumps; ++b) {
            const float a = 2 * kPi * float(b) / float(bumps);
            h.addCircle(c + Vec2{std::cos(a) * rx, std::sin(a) * ry}, 15, 6);
        }
        // Three marks at grade 1 and seven at grade 5. The angle step of 1.7 radians, about 97
        // degrees, scatters them around the puff without a visible row.
        for (int m = 0; m < 2 + g; ++m) {
            const float a = 1.7f * float(m) + 0.4f;
            curlMark(h, c + Vec2{std::cos(a) * rx * 0.55f, std::sin(a) * ry * 0.55f}, 20, float(m));
        }
        h.shine({c + Vec2{-sx * rx * 0.5f, ry * 0.55f}, c + Vec2{-sx * rx * 0.6f, ry * 0.35f}}, 5,
                0.55f);
        // The band that holds the puff.
        h.strand({c + Vec2{-rx * 0.5f, ry * 0.9f}, c + Vec2{rx * 0.5f, ry * 0.9f}}, 5);
    }
}

// The middle and the temples grow at different speeds, 16 and 60 px per grade, so the coils leave
// the eyes clear while the sides get long.
void puffsFront(HairPicture& h, int g) {
    h.mass().add(circle(h.P(0, 6), 200)).clip(halfPlane(h.P(0, 112), {0, 1}), 10);
    for (int a = 0; a <= 12; ++a)
        h.addCircle(Vec2{0, 6} + polar(kPi * (0.18f + 0.64f * float(a) / 12.0f), 194), 20, 5);
    // Short coils along the hairline, the eyes left clear; longer coils fall at the temples,
    // down past the cheeks as they grow.
    const float centre = 112 - 16 * float(g - 1), side = 112 - 60 * float(g - 1);
    // coilCloud lays its first row at centre + 24, so grades 1 and 2 get none, grade 3 gets one at
    // 104, and grade 5 gets two, at 72 and 100.8.
    coilCloud(
        h, 112, centre, [](float) { return 112.0f; }, 24, true);
    const float bump = 24, dy = bump * 1.2f, dx = bump * 1.35f;
    int row = 0;
    // Built from the bottom up as in coilCloud, but starting at x = 112 so the face stays open. At
    // grade 1 the first row would be at 136 and is skipped; at grade 2 there are rows at 76 and
    // 104.8.
    for (float y = side + bump; y <= 112; y += dy, ++row)
        for (int sx = -1; sx <= 1; sx += 2)
            for (float x = 112 + ((row % 2) ? dx * 0.5f : 0); x <= 166; x += dx) {
                h.addCircle({float(sx) * x, y}, bump, 8);
                if ((row + int(x / dx)) % 2 == 0) curlMark(h, {float(sx) * x, y}, bump, x * 0.01f);
            }
    crownShine(h, 150, 110, 138, 7);
}

// Bob: smooth, rounded and cut blunt.
void bobBack(HairPicture& h, int g) {
    const float L = backLength(g), deep = float(g - 1) / 4.0f;
    h.addCircle({0, 8}, 200 + 8 * float(g), 0);
    // The block below spans exactly 40 down to L: its centre is the average of the two and its
    // half height is half of their distance. Its half width grows from 200 to 240.
    const float w = 200 + 40 * deep;
    h.mass().add(roundRect(h.P(0, (40 + L) * 0.5f), w, (40 - L) * 0.5f, 60), 30);
    // The ends curl in a little.
    for (int side = -1; side <= 1; side += 2)
        h.addCircle({float(side) * (w - 30), L + 30}, 34, 20);
    for (int i = -3; i <= 3; ++i)
        h.strand({{float(i) * 45.0f, 60}, {float(i) * 50.0f, -40}, {float(i) * 52.0f, L + 40}},
                 2.4f);
    h.shine({{-150, -40}, {-152, -90}, {-150, -140}}, 5, 0.45f);
    h.shine({{150, -40}, {152, -90}, {150, -140}}, 5, 0.45f);
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.5f);
}

// One panel per side, cut at L. The path ends 30 above L with a radius of 34, so the cut takes
// just the lowest 4 px and flattens the rounded end a little.
void bobMiddle(HairPicture& h, int g) {
    const float L = middleLength(g);
    for (int side = -1; side <= 1; side += 2) {
        auto M = [&](const Lock& l) { return side < 0 ? mirrored(l) : l; };
        // A smooth panel framing the cheek, its end turned under.
        Lock l = M(makeLock(
            16,
            [&](float t) {
                const float y = 110 + (L + 30 - 110) * t;
                const float x =
                    176 + 22 * std::sin(std::min(1.0f, t * 2.2f) * kPi / 2) - 30 * t * t * t;
                return Vec2{x, y};
            },
            [&](float t) { return 40 + 8 * std::sin(t * kPi) - 6 * t; }));
        h.addLock(l, 10);
        h.cutFlat(L, 8);
        h.strandAlong(l, 0.3f, 0.1f, 0.95f);
        h.strandAlong(l, -0.4f, 0.3f, 0.95f);
        h.shine({l.pts[3], l.pts[5], l.pts[7]}, 5, 0.55f);
    }
}

void bobFront(HairPicture& h, int g) {
    const float T = frontTip(g);
    // Rounded blunt bangs: a dome cut straight across, the corners softened.
    h.mass().add(circle(h.P(0, 40), 172));
    // Needed once the hem falls below the widest part of the dome, from grade 3 on. The block
    // reaches down to T - 10, past the cut at T + 6, and its larger corner radius and the softer
    // cut tell this fringe from the straight one.
    if (T < 30) h.mass().add(roundRect(h.P(0, (40 + T) * 0.5f), 172, (40 - T) * 0.5f + 10, 30));
    h.cutFlat(T + 6, 10);
    for (int i = -4; i <= 4; ++i) {
        const float x = float(i) * 34;
        h.strand({{x * 0.7f, 160}, {x * 0.92f, 110}, {x, T + 18}}, 2.4f);
    }
    crownShine(h, 150, 100, 136, 8);
}

// Braids: a smooth mass parted in the middle and two plaits at the sides.
void braidsBack(HairPicture& h, int g) {
    // Five broad locks that overlap into one smooth mass, with no difference in length between the
    // middle and the sides.
    const float L = backLength(g), deep = float(g - 1) / 4.0f;
    h.addCircle({0, 8}, 198 + 8 * float(g), 0);
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        const float s = -1 + 2 * float(i) / float(n - 1);
        Lock l = makeLock(
            16,
            [&](float t) {
                return Vec2{
                    s * (150 + (60 + 40 * deep) * std::sin(std::min(1.0f, t * 1.5f) * kPi / 2)),
                    40 + (L - 40 + 20) * t};
            },
            [&](float t) { return 58 - 22 * t * t; });
        h.addLock(l, 24);
        // The shortest grade gets no strand lines, the same as in the other backs made of locks.
        if (g > 1) h.strandAlong(l, 0.3f, 0.3f, 0.9f);
    }
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.5f);
}

void braidsFront(HairPicture& h, int g) {
    const float T = frontTip(g);
    h.mass().add(circle(h.P(0, 6), 202)).clip(halfPlane(h.P(0, 104), {0, 1}), 20);
    // A fringe parted in the middle, each half swept to its side.
    for (int side = -1; side <= 1; side += 2) {
        const float sx = float(side);
        for (int i = 0; i < 3; ++i) {
            // Roots start at 14, 54 and 94 from the middle and the ends move outward to 70, 114
            // and 158. The gap between the two halves is the parting. The inner locks reach T, and
            // the outer ones stop 10 and 20 higher.
            const float x0 = sx * (14 + 40 * float(i)), x1 = sx * (70 + 44 * float(i));
            const float tip = T + 10 * float(i);
            Lock l = makeLock(
                20,
                [&](float t) {
                    return quadratic({x0, 140}, {x0 + (x1 - x0) * 0.2f, (140 + tip) * 0.5f},
                                     {x1, tip + 6}, t);
                },
                [&](float t) { return 36 * (1 - 0.8f * t * t); });
            h.addLock(l, 14);
            h.strandAlong(l, 0.1f, 0.2f, 0.75f, 2.4f);
        }
    }
    crownShine(h, 150, 112, 142, 8);
}

// --- the treated looks: each style straightened, waved and curled in its own way ------------

// A mass of locks hanging from the crown (the back zone), shaped by its look.
struct Sheet {
    // At least 2, since sheetBack divides by locks - 1. With an even number there is no lock in
    // the exact middle.
    int locks = 7;
    float topX = 150, spread = 205,
          grow = 70;                  // half widths: at the head, full, and more when long
    float longer = 0;                 // past the grade's length
    // An amp of 0 gives straight locks, whatever the wavelength is.
    float amp = 0, wavelength = 220;  // waves along the locks
    float radTop = 48, radEnd = 30;
    float smooth = 26;
    // Negative values turn this round, so the outer locks hang lowest; bobWave1Back uses -10 that
    // way.
    float vee = 22;   // how much longer the middle locks hang
    // Grows with the fourth power of the position along the lock, so it shows near the end only. A
    // negative value turns the ends under.
    float flick = 0;  // the ends turn outward by this much
    bool blunt = false;
    float cap = 200;
};

// The shared drawing for backs made of locks. The callers fill a Sheet and pass the grade; the
// cap, the locks with their strands and highlights, and the dark patch follow in that order. A
// change here shows up in several styles at once.
void sheetBack(HairPicture& h, int g, const Sheet& s) {
    const float L = backLength(g) - s.longer, deep = float(g - 1) / 4.0f;
    h.addCircle({0, 8}, s.cap + 8 * float(g), 0);
    const float spread = s.spread + s.grow * deep;
    for (int i = 0; i < s.locks; ++i) {
        const float u = -1 + 2 * float(i) / float(s.locks - 1);
        const float len = (s.blunt ? L - 40 : L) - s.vee * (1 - u * u);
        Lock l = makeLock(
            32,
            [&](float t) {
                const float y = 40 + (len + 30 - 40) * t;
                const float bulge = std::sin(std::min(1.0f, t * 1.6f) * kPi / 2);
                // No sideways wave at the root, full strength 160 px below it, so the locks leave
                // the cap without a kink.
                const float fade = std::min(1.0f, (40 - y) / 160);
                const float x = u * (s.topX + (spread - s.topX) * bulge) +
                                s.amp * fade * wave(y, s.wavelength, 0.6f) +
                                u * s.flick * t * t * t * t;
                return Vec2{x, y};
            },
            [&](float t) {
                // Thinning over the last stretch only, so a cut takes hair off below its line.
                const float left = (30 - len) * (1 - t);
                // Stays 0 until about 120 px are left to fall, then rises to 1 at the end. With
                // len = -175 the thinning starts at t = 0.41, and with len = -655 at t = 0.82, so
                // the taper keeps its size in pixels.
                const float u = 1 - std::min(1.0f, left / 120);
                return s.radTop + (s.radEnd - s.radTop) * u * u;
            });
        h.addLock(l, s.smooth);
        if (g > 1) {
            h.strandAlong(l, 0.25f, 0.3f, 0.92f);
            if (i % 2 == 0) h.strandAlong(l, -0.45f, 0.5f, 0.85f);
        }
        // The point numbers fit the 32 steps asked for above; with fewer steps they would have to
        // shrink too.
        if (i == 1 || i == s.locks - 2) h.shine({l.pts[10], l.pts[14], l.pts[18]}, 5, 0.45f);
    }
    if (s.blunt) h.cutFlat(L, 4);
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.5f);
}

// Columns of round ringlets behind the head.
struct Ringlets {
    // The defaults repeat the fixed numbers of curlyBack, so an unchanged Ringlets gives nearly
    // that picture. `cols` has to be at least 2 because of the division by cols - 1.
    int cols = 7;
    // `step` is the wanted distance between rows, not the exact one, since ringletBack rounds the
    // number of rows and spreads them evenly.
    float rad = 46, step = 52, spread = 215, grow = 72, zig = 14, longer = 0;
    float cap = 200, capBump = 38;
};

// The shared drawing for backs made of ringlets. The cap and its rim of bumps come first, then the
// columns from left to right, then the dark patch, so a style differs from another just in the
// numbers of its Ringlets.
void ringletBack(HairPicture& h, int g, const Ringlets& r) {
    const float L = backLength(g) - r.longer, deep = float(g - 1) / 4.0f;
    h.addCircle({0, 10}, r.cap + 8 * float(g), 0);
    for (int a = 0; a <= 10; ++a)
        h.addCircle(Vec2{0, 10} + polar(kPi * float(a) / 10.0f, r.cap - 2 + 8 * float(g)),
                    r.capBump, 10);
    const float spread = r.spread + r.grow * deep;
    for (int c = 0; c < r.cols; ++c) {
        const float s = -1 + 2 * float(c) / float(r.cols - 1);
        const float len = L + 10 - 18 * (1 - s * s);
        // With a step of 38 the outer column at grade 1 gets 195 / 38 = 5, plus one, so 6 ringlets
        // about 37 apart. A larger step lowers the count, but never below 2.
        const int rows = std::max(2, int((30 - len) / r.step) + 1);
        for (int k = 0; k < rows; ++k) {
            const float y = 20 - (20 - len) * float(k) / float(rows - 1);
            const float x = s * spread + ((k + c) % 2 ? r.zig : -r.zig);
            // Ringlets shrink by up to 13 % towards the end of a column, and the blending below is
            // tied to the full radius, so small curls stay separate.
            const float rad = r.rad - r.rad * 0.13f * float(k) / float(rows);
            h.addCircle({x, y}, rad, r.rad * 0.3f);
            if (y < -40) curlMark(h, {x, y}, rad, (k + c) % 2 ? 0.5f : -0.5f);
        }
    }
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.5f);
}

// The side locks as one smooth panel each side (and one behind it).
struct Panel {
    // `x` is where the lock starts beside the head, `out` how far it then moves outward, and `top`
    // the height of its root.
    float x = 176, out = 22, top = 110;
    // Both are radii, so a panel with width 40 is about 80 px across before it narrows to endRad.
    float width = 40, endRad = 20;
    float longer = 0;
    float amp = 0, wavelength = 200;
    float flick = 0;  // the end turns out (+) or under (-)
    bool blunt = false, second = true;
};

// The shared drawing for smooth side hair. It builds one path shape and uses it for both layers,
// so they swing and flick together.
void panelMiddle(HairPicture& h, int g, const Panel& p) {
    const float L = middleLength(g) - p.longer;
    const float end = p.blunt ? L - 30 : L;
    for (int side = -1; side <= 1; side += 2) {
        auto M = [&](const Lock& l) { return side < 0 ? mirrored(l) : l; };
        auto path = [&](float x0, float top, float amp) {
            // x0, top and amp belong to the outer call and are gone once it returns, so the inner
            // function has to copy them. The Panel is taken by reference, which works because the
            // path is used while panelMiddle is still running.
            return [=, &p](float t) {
                const float y = top + (end + 10 - top) * t;
                const float fade = std::min(1.0f, (top - y) / 90);
                float x = x0 + p.out * std::sin(std::min(1.0f, t * 2.2f) * kPi / 2) +
                          amp * fade * wave(y, p.wavelength, 0.2f) + p.flick * t * t * t * t;
                if (y < -160) x += (-160 - y) * 0.12f;
                return Vec2{x, y};
            };
        };
        // The second layer starts 40 further out and 20 lower with a slightly weaker wave. It goes
        // in before the main panel, which is then blended over it.
        if (p.second) {
            Lock b = M(makeLock(24, path(p.x + 40, p.top - 20, p.amp * 0.9f),
                                [&](float t) { return 26 - 14 * t * t; }));
            h.addLock(b, 0);
        }
        Lock a = M(makeLock(32, path(p.x, p.top, p.amp), [&](float t) {
            // Starts at p.width, bulges by up to 6 on the way and ends at p.endRad, with most of
            // the change in the last third.
            return p.width + 6 * std::sin(t * kPi) + (p.endRad - p.width) * t * t * t;
        }));
        h.addLock(a, 14);
        h.strandAlong(a, -0.3f, 0.15f, 0.9f);
        h.strandAlong(a, 0.45f, 0.35f, 0.92f);
        h.shine({a.pts[4], a.pts[7], a.pts[10]}, 5, 0.55f);
    }
    if (p.blunt) h.cutFlat(L, 3);
}

// Columns of ringlets framing the face.
void ringletMiddle(HairPicture& h, int g, float rad, float step, float longer) {
    // Two columns on either side, like curlyMiddle, but with curl size and spacing left to the
    // caller.
    const float L = middleLength(g) - longer;
    for (int side = -1; side <= 1; side += 2) {
        for (int col = 0; col < 2; ++col) {
            const float x0 = col ? 224.0f : 184.0f, top = col ? 70.0f : 110.0f;
            const int rows = std::max(2, int((top - L) / step) + 1);
            for (int r = 0; r < rows; ++r) {
                // The last centre is one full radius above L. With rad 24 at grade 1 it sits at
                // -106 and has shrunk to about 21.4, so the column ends near -127, close to L =
                // -130.
                const float y = top - (top - (L + rad)) * float(r) / float(rows - 1);
                const float x = x0 + (r % 2 ? 8.0f : -8.0f) + (y < -160 ? (-160 - y) * 0.1f : 0);
                const float rr = rad - rad * 0.12f * float(r) / float(rows);
                h.addCircle({float(side) * x, y}, rr, rad * 0.3f);
                // Marks every second curl, and the two columns take turns, so marked curls don't
                // stand side by side.
                if (r > 0 && (r + col) % 2 == 0)
                    curlMark(h, {float(side) * x, y}, rr, r % 2 ? 0.6f : -0.4f);
            }
        }
        h.shine({{float(side) * 178, 104}, {float(side) * 188, 90}}, 5, 0.6f);
    }
}

// A fringe of locks from the crown, each ending `tip` above the grade's lowest point.
struct Bang {
    // `x0` is where the lock starts near the crown, `x1` where it ends. A tip of 0 reaches the
    // lowest point of the grade.
    float x0, x1, tip;
};

// Draws a cap, cuts it at `capClip`, and lets the given locks fall over that line. They are added
// in list order, each blended into those before it.
void sweptFringe(HairPicture& h, int g, const std::vector<Bang>& bangs, float rad, float amp,
                 float capClip, bool blunt) {
    const float T = frontTip(g);
    h.mass().add(circle(h.P(0, 6), 202)).clip(halfPlane(h.P(0, capClip), {0, 1}), 20);
    for (const Bang& b : bangs) {
        // A pointed lock stops 6 above its tip to make room for its last radius: 40 * 0.15 = 6. A
        // blunt one runs 14 lower instead, so that the flat cut at T + 6 goes through its full
        // width.
        const float y0 = 138, tip = b.tip + T + (blunt ? -14 : 6);
        Lock l = makeLock(
            24,
            [&](float t) {
                Vec2 p = quadratic({b.x0, y0}, {b.x0 + (b.x1 - b.x0) * 0.2f, (y0 + tip) * 0.5f},
                                   {b.x1, tip}, t);
                // One full swing to the side and back. The sine is 0 at both ends, so root and tip
                // stay where the Bang puts them.
                p.x += amp * std::sin(t * 2 * kPi) * std::min(1.0f, t * 3);
                return p;
            },
            [&](float t) { return rad * (1 - (blunt ? 0.3f : 0.85f) * t * t); });
        h.addLock(l, rad * 0.5f);
        h.strandAlong(l, 0.1f, 0.2f, 0.75f, 2.4f);
    }
    if (blunt) h.cutFlat(T + 6, 3);
    crownShine(h, 150, 110, 140, 8);
}

// Bangs cut straight across a dome; a scalloped hem when `scallop` is set.
void bluntFringe(HairPicture& h, int g, float domeY, float domeR, float corner, float scallop) {
    const float T = frontTip(g);
    // With scallops the cut sits one scallop radius higher, because the row of circles placed on
    // it hangs down again to about T.
    const float hem = scallop > 0 ? T + scallop : T + 6;
    h.mass().add(circle(h.P(0, domeY), domeR));
    // The dome is still almost full width at 10 px below its centre, so a block is needed from
    // there on. With domeY = 40 and no scallops this starts at grade 4, where the hem is at -6.
    if (hem < domeY - 10)
        h.mass().add(
            roundRect(h.P(0, (domeY + hem) * 0.5f), domeR, (domeY - hem) * 0.5f + 10, corner));
    // The cut comes before the scallops, which have to hang below the line.
    h.cutFlat(hem, 3);
    if (scallop > 0) {
        // For a dome radius of 172 and scallops of 22 this is 300 / 33, so 9. The loop runs to n
        // inclusive and places 10 circles 33.3 apart; as they are 44 wide, they overlap.
        const int n = int(2 * (domeR - scallop) / (scallop * 1.5f));
        for (int i = 0; i <= n; ++i) {
            const float x = -(domeR - scallop) + 2 * (domeR - scallop) * float(i) / float(n);
            h.addCircle({x, hem + (i % 2 ? 4.0f : -2.0f)}, scallop, 6);
        }
    }
    for (int i = -4; i <= 4; ++i) {
        const float x = float(i) * 34;
        h.strand({{x * 0.75f, 150}, {x * 0.93f, 110}, {x, hem + 12}}, 2.4f);
    }
    for (int i = -3; i <= 3; ++i) {
        const float a = 90 - float(i) * 11.5f;
        std::vector<Vec2> dash;
        for (int k = 0; k <= 4; ++k)
            dash.push_back(Vec2{0, domeY - 50} + polar((a - 4 + 2 * float(k)) * kPi / 180, 152));
        h.shine(dash, 6, 0.7f);
    }
}

// A cap with a row (or two) of curls along the forehead, the lowest at the grade's tip.
void curlFringe(HairPicture& h, int g, int n, float r, float span, bool twoRows) {
    // The front row hangs with its lower edges at T or a little above. n must be at least 2 for
    // the spacing to work.
    const float T = frontTip(g);
    h.mass().add(circle(h.P(0, 6), 204)).clip(halfPlane(h.P(0, 92), {0, 1}), 16);
    for (int a = 0; a <= 8; ++a)
        h.addCircle(Vec2{0, 6} + polar(kPi * (0.22f + 0.56f * float(a) / 8.0f), 196), r + 4, 8);
    for (int i = 0; i < n; ++i) {
        const float x = -span + 2 * span * float(i) / float(n - 1);
        // Curls further from the middle sit higher, by 12 px for each 100 px. With an odd n the
        // middle one touches T itself.
        const float y = T + r + std::fabs(x) * 0.12f;
        h.addCircle({x, y}, r, 6);
        curlMark(h, {x, y}, r, i % 2 ? 0.5f : -0.5f);
        // Curls stacked up to the cap, so a longer fringe stays joined to it.
        for (float yy = y + r * 1.4f; yy < 104; yy += r * 1.4f)
            h.addCircle({x * 0.94f + (i % 2 ? 5.0f : -5.0f), yy}, r + 2, 8);
        // Fills in between two neighbours of the front row: span / (n - 1) is half of their
        // distance, so 20 for a span of 160 and nine curls. The last curl has no right neighbour
        // and is skipped.
        if (twoRows && i + 1 < n) {
            const float xm = x + span / float(n - 1);
            h.addCircle({xm, y + r * 1.1f}, r * 0.9f, 6);
        }
    }
    crownShine(h, 150, 114, 136, 7);
}

// A plait down each side: links leaning in turn, a band, and its end.
enum class PlaitEnd { Tuft, Wavy, Curl };

// Builds a plait in layers: overlapping links from the top down, the band, the tail chosen by
// `tail`, and at last the lines between the links. The links, the band and the lines all take
// their position from `at`, so they stay together when the plait sways.
void plaitMiddle(HairPicture& h, int g, float link, float snake, PlaitEnd tail) {
    const float L = middleLength(g);
    for (int side = -1; side <= 1; side += 2) {
        const float sx = float(side);
        // The plait hangs 200 from the middle and drifts outward below -120. `sx` multiplies the
        // whole sum, the wave included, so the left plait mirrors the right one.
        auto at = [&](float y) {
            return sx * (200 + (y < -120 ? (-120 - y) * 0.08f : 0) + snake * wave(y, 180, 0.3f));
        };
        // Stopping 44 above L leaves room for the band and the tail. At grade 1 the end is -86,
        // which gives five links, from y = 70 down to y = -82.
        const float top = 70, end = L + 44;
        int k = 0;
        for (float y = top; y > end; y -= 38, ++k) {
            // The sign changes with each link, so one leans left and the next leans right, which
            // is what makes it read as a plait.
            const float lean = (k % 2) ? 1.0f : -1.0f;
            const Vec2 a{at(y) - link * lean, y + 16}, b{at(y) + link * lean, y - 20};
            h.mass().add(stroke({h.P(a), h.P((a + b) * 0.5f + Vec2{0, -4}), h.P(b)},
                                {link + 2, link + 8, link}),
                         6);
        }
        const float bx = at(end);
        h.addCircle({bx, end + 6}, 16, 6);
        // The tail hangs from the band's position bx, so it follows the sway at the end of the
        // plait.
        switch (tail) {
            case PlaitEnd::Tuft: {
                Lock tuft = makeLock(
                    8,
                    [&](float t) {
                        return Vec2{bx + sx * 6 * t, end - 4 - 40 * t};
                    },
                    [&](float t) { return 18 - 8 * t; });
                h.addLock(tuft, 10);
                break;
            }
            case PlaitEnd::Wavy: {
                Lock tuft = makeLock(
                    16,
                    [&](float t) {
                        return Vec2{bx + sx * 14 * std::sin(t * 2 * kPi), end - 4 - 64 * t};
                    },
                    [&](float t) { return 20 - 8 * t; });
                h.addLock(tuft, 10);
                h.strandAlong(tuft, 0.1f, 0.2f, 0.9f, 2.2f);
                break;
            }
            case PlaitEnd::Curl: {
                for (int c = 0; c < 3; ++c) {
                    const Vec2 p{bx + float(c - 1) * 16, end - 22 - float(c % 2) * 14};
                    h.addCircle(p, 18, 6);
                    curlMark(h, p, 18, float(c));
                }
                break;
            }
        }
        // Counting starts again from 0 so that the lines lean in step with the links drawn above.
        k = 0;
        // Ends 20 px earlier than the links, which keeps the last line clear of the band. Grade 1
        // has four lines for its five links.
        for (float y = top; y > end + 20; y -= 38, ++k) {
            const float lean = (k % 2) ? 1.0f : -1.0f;
            h.strand({{at(y) - link, y + 4}, {at(y) - 4 * lean, y - 14}, {at(y) + link, y + 4}},
                     3.4f);
        }
        h.strand({{bx - 14, end + 4}, {bx + 14, end + 8}}, 3.0f);
    }
}

using Draw = void (*)(HairPicture&, int);
struct Look {
    // The table in drawLook fills these by position, so their order here has to stay front,
    // middle, back.
    Draw front, middle, back;
};

// Long: the classic treated looks.
void longStraightBack(HairPicture& h, int g) {
    drawBack(h, State::Straight, g);
}
void longStraightMiddle(HairPicture& h, int g) {
    drawMiddle(h, State::Straight, g);
}
void longStraightFront(HairPicture& h, int g) {
    drawFront(h, State::Straight, g);
}
void longWave1Back(HairPicture& h, int g) {
    drawBack(h, State::Wave1, g);
}
void longWave1Middle(HairPicture& h, int g) {
    drawMiddle(h, State::Wave1, g);
}
void longWave1Front(HairPicture& h, int g) {
    drawFront(h, State::Wave1, g);
}
void longWave2Back(HairPicture& h, int g) {
    drawBack(h, State::Wave2, g);
}
void longWave2Middle(HairPicture& h, int g) {
    drawMiddle(h, State::Wave2, g);
}
void longWave2Front(HairPicture& h, int g) {
    drawFront(h, State::Wave2, g);
}

// Curly ironed: long, full and smooth, the ends layered and flicking out.
void curlyStraightBack(HairPicture& h, int g) {
    Sheet s;
    // The middle zone below adds the same 40 to its length, so the front and back of this look
    // stay matched.
    s.locks = 9, s.spread = 235, s.grow = 70, s.longer = 40, s.radTop = 44, s.radEnd = 14;
    s.vee = 44, s.flick = 26, s.smooth = 22;
    sheetBack(h, g, s);
}
void curlyStraightMiddle(HairPicture& h, int g) {
    Panel p;
    p.longer = 40, p.width = 38, p.endRad = 8, p.flick = 22, p.out = 30;
    panelMiddle(h, g, p);
}
// All of these locks end further right than they start. The one from -120 to 50 is the lowest at
// T, and the others stop 8 to 22 above it.
void curlyStraightFront(HairPicture& h, int g) {
    // One long smooth sweep across the forehead from a side parting.
    sweptFringe(h, g,
                {{130, 186, 14},
                 {40, 174, 22},
                 {-70, 160, 22},
                 {-100, 110, 8},
                 {-120, 50, 0},
                 {-150, -30, 14}},
                40, 0, 104, false);
}
// Curly waved: big soft waves with plenty of volume.
void curlyWave1Back(HairPicture& h, int g) {
    Sheet s;
    s.locks = 7, s.spread = 230, s.grow = 56, s.amp = 30, s.wavelength = 190, s.radTop = 54;
    s.radEnd = 34, s.vee = 10;
    sheetBack(h, g, s);
}
void curlyWave1Middle(HairPicture& h, int g) {
    Panel p;
    p.amp = 28, p.wavelength = 170, p.width = 36, p.endRad = 22, p.out = 30, p.x = 180;
    panelMiddle(h, g, p);
}
void curlyWave1Front(HairPicture& h, int g) {
    // The same sweep as the straight look, with shorter moves, slightly thicker locks and a sway
    // of 14.
    sweptFringe(h, g,
                {{130, 182, 14},
                 {40, 170, 22},
                 {-60, 150, 22},
                 {-90, 100, 8},
                 {-120, 40, 0},
                 {-150, -60, 18}},
                42, 14, 100, false);
}
// Curly curled tighter: springy corkscrews.
void curlyWave2Back(HairPicture& h, int g) {
    Ringlets r;
    // Smaller ringlets need more columns and a shorter step than the defaults, or gaps would open
    // between them.
    r.cols = 9, r.rad = 30, r.step = 38, r.spread = 236, r.grow = 70, r.zig = 8, r.capBump = 28;
    ringletBack(h, g, r);
}
void curlyWave2Middle(HairPicture& h, int g) {
    ringletMiddle(h, g, 24, 30, 0);
}
void curlyWave2Front(HairPicture& h, int g) {
    curlFringe(h, g, 9, 20, 160, true);
}

// Puffs let down and straightened: sleek hair and two straight ponytails from the bands.
void ponytails(HairPicture& h, int g, float amp, bool coils) {
    // Takes four fifths of the middle length, so the tails end at -104 at grade 1 and about -482
    // at grade 5.
    const float end = middleLength(g) * 0.8f;
    for (int side = -1; side <= 1; side += 2) {
        const float sx = float(side);
        const Vec2 band{sx * 212, 84};
        if (coils) {
            // At grade 1, 188 / 30 gives 6 and one more makes 7 coils. The last sits 20 above
            // `end` with a radius of about 20.6, so the tail finishes there.
            const int rows = std::max(2, int((band.y - end) / 30.0f) + 1);
            for (int r = 0; r < rows; ++r) {
                const float y =
                    band.y - 16 - (band.y - 16 - (end + 20)) * float(r) / float(rows - 1);
                const float x = sx * (222 + (r % 2 ? 12.0f : -12.0f) + 0.05f * (band.y - y));
                h.addCircle({x, y}, 24 - 4 * float(r) / float(rows), 6);
                if (r % 2) curlMark(h, {x, y}, 22, float(r));
            }
        } else {
            Lock l = makeLock(
                28,
                [&](float t) {
                    const float y = band.y - 6 + (end - band.y) * t;
                    // The tail moves outward by 18 within the first third and by 6 px for each 100
                    // px of drop after the band. The wave fades in over the same third, so the
                    // hair leaves the band without a jump.
                    const float x = band.x +
                                    sx * (18 * std::sin(std::min(1.0f, t * 3) * kPi / 2) +
                                          0.06f * (band.y - y)) +
                                    amp * std::min(1.0f, t * 3) * wave(y, 150, 0.4f);
                    return Vec2{x, y};
                },
                [&](float t) {
                    // Starts at 24, swells to 38 around the middle and ends at 24 + 14 - 28 = 10.
                    return 24 + 14 * std::sin(std::min(1.0f, t * 2) * kPi / 2) - 28 * t * t * t;
                });
            h.addLock(l, 10);
            h.strandAlong(l, -0.3f, 0.12f, 0.9f);
            h.strandAlong(l, 0.35f, 0.2f, 0.85f);
            h.shine({l.pts[4], l.pts[7], l.pts[10]}, 5, 0.55f);
        }
        // The band that holds it.
        h.addCircle(band, 18, 4);
        h.strand({band + Vec2{-16, 2}, band + Vec2{16, -2}}, 5);
    }
}
void puffsStraightBack(HairPicture& h, int g) {
    Sheet s;
    // Narrower than the default Sheet, as most of this style's hair is tied up in the ponytails.
    // The cap of 196 is the one puffsBack uses.
    s.locks = 5, s.topX = 140, s.spread = 176, s.grow = 30, s.radTop = 46, s.radEnd = 32;
    s.vee = 12, s.cap = 196, s.smooth = 14;
    sheetBack(h, g, s);
}
void puffsStraightMiddle(HairPicture& h, int g) {
    ponytails(h, g, 0, false);
}
// The puffs' hairline stays short in the middle and falls longer at the temples, as they grow.
void puffsTreatedFront(HairPicture& h, int g, float amp, bool coils) {
    // The middle goes from 112 to 32 over the grades while the temples go from 96 to -128.
    const float centre = 112 - 20 * float(g - 1), side = 96 - 56 * float(g - 1);
    h.mass().add(circle(h.P(0, 6), 200)).clip(halfPlane(h.P(0, 112), {0, 1}), 10);
    // The temple locks lie over the cheeks, clear of the side hair of the same colour.
    for (int sx = -1; sx <= 1; sx += 2) {
        const float x = float(sx);
        if (coils) {
            // Two corkscrews at each temple.
            for (int c = 0; c < 2; ++c) {
                int k = 0;
                // The second corkscrew starts 6 lower. At grade 1 the limit is 108, so the first
                // gets a single ring at 112 and the second, from 106, gets none.
                for (float y = 112 - 6 * float(c); y > side + 12; y -= 18, ++k) {
                    const Vec2 p{x * (112 + 26 * float(c) + (k % 2 ? 6.0f : -6.0f)), y};
                    h.addCircle(p, 16, 5);
                    if (k % 2) curlMark(h, p, 16, float(k));
                }
            }
        } else {
            Lock l = makeLock(
                18,
                [&](float t) {
                    // The temple lock runs from 124 down to `side`. The factor x in front of the
                    // whole sum mirrors it, sway included, for the other temple.
                    const float y = 124 + (side - 124) * t;
                    return Vec2{x * (134 + 6 * t + amp * std::min(1.0f, t * 3) * wave(y, 90, 0)),
                                y};
                },
                [&](float t) { return 32 * (1 - 0.5f * t * t); });
            h.addLock(l, 10);
            h.strandAlong(l, 0.1f, 0.2f, 0.85f, 2.4f);
        }
    }
    if (coils) {
        for (float y = 112; y > centre + 6; y -= 20)
            for (float cx = -100; cx <= 100; cx += 25) {
                const Vec2 p{cx + (int(y) % 2 ? 6.0f : -6.0f), y};
                h.addCircle(p, 14, 5);
            }
        for (float cx = -100; cx <= 100; cx += 50)
            curlMark(h, {cx, centre + 20}, 14, cx * 0.01f);
    } else {
        // One smooth swoop of a fringe from the side parting.
        Lock l = makeLock(
            20,
            [&](float t) {
                Vec2 p = quadratic({-70, 150}, {0, 124}, {96 + 16 * float(g - 1), centre}, t);
                // The sway is half of amp and is 0 at both ends, so the swoop keeps its root and
                // its tip.
                p.y += amp * 0.5f * std::sin(t * 2 * kPi);
                return p;
            },
            [&](float t) { return (32 + 3 * float(g - 1)) * (1 - 0.8f * t * t); });
        h.addLock(l, 14);
        h.strandAlong(l, 0.1f, 0.2f, 0.8f, 2.4f);
        // Baby hairs laid in a swirl at each temple.
        for (int sx = -1; sx <= 1; sx += 2) {
            const float x = float(sx);
            h.strand({{x * 150, 118}, {x * 168, 104}, {x * 160, 92}, {x * 150, 100}}, 2.4f);
        }
    }
    crownShine(h, 150, 110, 138, 7);
}
void puffsStraightFront(HairPicture& h, int g) {
    puffsTreatedFront(h, g, 0, false);
}
// Puffs waved: soft waves and wavy ponytails.
void puffsWave1Back(HairPicture& h, int g) {
    Sheet s;
    s.locks = 5, s.topX = 140, s.spread = 186, s.grow = 40, s.radTop = 48, s.radEnd = 34;
    s.vee = 6, s.amp = 24, s.wavelength = 170, s.cap = 196;
    sheetBack(h, g, s);
}
void puffsWave1Middle(HairPicture& h, int g) {
    ponytails(h, g, 20, false);
}
void puffsWave1Front(HairPicture& h, int g) {
    puffsTreatedFront(h, g, 12, false);
}
// Puffs curled: spiral coils falling from the bands.
void puffsWave2Back(HairPicture& h, int g) {
    Ringlets r;
    r.cols = 6, r.rad = 30, r.step = 36, r.spread = 178, r.grow = 40, r.zig = 8, r.cap = 196;
    r.capBump = 22;
    ringletBack(h, g, r);
}
void puffsWave2Middle(HairPicture& h, int g) {
    ponytails(h, g, 0, true);
}
void puffsWave2Front(HairPicture& h, int g) {
    puffsTreatedFront(h, g, 0, true);
}

// Bob straightened: sleek and angular, an A-line cut blunt, longer at the front.
void aLineCut(HairPicture& h, float L, float slope) {
    // Both cuts go through the whole mass, yet they don't disturb each other: with a slope of 0.5,
    // the line for one side passes 180 px below L at the same spot on the other side.
    for (int side = -1; side <= 1; side += 2) {
        // Dividing by n makes the direction one unit long, so distances to the cut stay true. A
        // slope of 0.5 gives about (0.447, 0.894).
        const float sx = float(side), n = std::sqrt(1 + slope * slope);
        h.mass().clip(halfPlane(h.P(sx * 180, L), {sx * slope / n, 1 / n}), 2);
    }
}
void bobStraightBack(HairPicture& h, int g) {
    const float L = backLength(g), deep = float(g - 1) / 4.0f;
    // Unlike the caps of the other backs, this one keeps the same size in every grade, which holds
    // the top sleek.
    h.addCircle({0, 8}, 198, 0);
    const float w0 = 190, w1 = 210 + 64 * deep;
    // The shape widens downward and runs 60 past L, so the flat cut that follows makes the whole
    // lower edge.
    h.mass().add(polygon({h.P(-w0, 120), h.P(w0, 120), h.P(w1, L - 60), h.P(-w1, L - 60)}, 4), 24);
    h.cutFlat(L, 2);
    for (int i = -3; i <= 3; ++i)
        h.strand({{float(i) * 44.0f, 60}, {float(i) * 48.0f, -40}, {float(i) * 54.0f, L + 16}},
                 2.4f);
    for (int side = -1; side <= 1; side += 2)
        h.shine({{float(side) * 140, 20}, {float(side) * 146, -80}, {float(side) * 152, -170}}, 7,
                0.55f);
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.5f);
}
void bobStraightMiddle(HairPicture& h, int g) {
    const float L = middleLength(g);
    for (int side = -1; side <= 1; side += 2) {
        const float sx = float(side);
        Lock l = makeLock(
            12,
            [&](float t) {
                // Runs 60 past L so that the slanted cut meets the full width of the lock all the
                // way across.
                return Vec2{sx * (168 + 30 * t), 112 + (L - 60 - 112) * t};
            },
            [&](float) { return 34.0f; });
        h.addLock(l, 0);
        h.strandAlong(l, 0.4f, 0.1f, 1.0f, 2.4f);
        h.strandAlong(l, -0.4f, 0.2f, 1.0f, 2.4f);
        h.shine({l.pts[2], l.pts[4], l.pts[6]}, 6, 0.6f);
    }
    // Called once, after both sides are in the mass, since it cuts the two together.
    aLineCut(h, L, 0.5f);
}
void bobStraightFront(HairPicture& h, int g) {
    bluntFringe(h, g, 40, 172, 4, 0);
}
// Bob waved: a textured bob with waves down its sides and a scalloped hem.
void bobWave1Back(HairPicture& h, int g) {
    Sheet s;
    s.locks = 6, s.topX = 160, s.spread = 212, s.grow = 40, s.amp = 20, s.wavelength = 150;
    // The negative vee lets the outer locks hang lowest, and the negative flick turns the ends in
    // by 20, which gives the rounded bob.
    s.radTop = 52, s.radEnd = 42, s.vee = -10, s.flick = -20, s.smooth = 20;
    sheetBack(h, g, s);
}
void bobWave1Middle(HairPicture& h, int g) {
    Panel p;
    // Without the second layer there is a single waved panel on either side.
    p.amp = 18, p.wavelength = 130, p.width = 40, p.endRad = 30, p.flick = -24, p.second = false;
    panelMiddle(h, g, p);
}
void bobWave1Front(HairPicture& h, int g) {
    // The scallop of 22 raises the cut to T + 22 and hangs a row of round bumps on it.
    bluntFringe(h, g, 40, 172, 30, 22);
}
// Bob curled: a round bob of curls.
void bobWave2Back(HairPicture& h, int g) {
    Ringlets r;
    r.cols = 7, r.rad = 40, r.step = 44, r.spread = 200, r.grow = 40, r.zig = 10, r.capBump = 34;
    ringletBack(h, g, r);
}
void bobWave2Middle(HairPicture& h, int g) {
    // Curls of 32 at a step of 40 are larger and looser than the 24 at 30 of the curly style.
    ringletMiddle(h, g, 32, 40, 0);
}
void bobWave2Front(HairPicture& h, int g) {
    curlFringe(h, g, 7, 28, 150, false);
}

// Braids straightened: sleek lengths parted in the middle and slim, neat plaits.
void braidsStraightBack(HairPicture& h, int g) {
    Sheet s;
    s.locks = 5, s.spread = 196, s.grow = 34, s.radTop = 56, s.radEnd = 36, s.vee = 14;
    s.smooth = 16, s.cap = 198;
    sheetBack(h, g, s);
}
void braidsStraightMiddle(HairPicture& h, int g) {
    plaitMiddle(h, g, 20, 0, PlaitEnd::Tuft);
}
// Three locks per side start near the middle and move outward, which leaves the parting. The inner
// pair reaches T, and the others stop 8 and 18 higher.
void braidsParted(HairPicture& h, int g, float amp, bool blunt) {
    sweptFringe(
        h, g,
        {{-14, -60, 0}, {-54, -110, 8}, {-96, -160, 18}, {14, 60, 0}, {54, 110, 8}, {96, 160, 18}},
        34, amp, 104, blunt);
}
void braidsStraightFront(HairPicture& h, int g) {
    braidsParted(h, g, 0, true);
}
// Braids waved: waves in the lengths and the plaits, loose wavy ends.
void braidsWave1Back(HairPicture& h, int g) {
    Sheet s;
    s.locks = 5, s.spread = 214, s.grow = 50, s.amp = 26, s.wavelength = 180, s.radTop = 56;
    s.radEnd = 38, s.vee = 12;
    sheetBack(h, g, s);
}
void braidsWave1Middle(HairPicture& h, int g) {
    // Wider links than the straight look, and a sway of 14 that the band and the tail follow.
    plaitMiddle(h, g, 28, 14, PlaitEnd::Wavy);
}
void braidsWave1Front(HairPicture& h, int g) {
    braidsParted(h, g, 12, false);
}
// Braids curled: curly lengths and a curly puff below each band.
void braidsWave2Back(HairPicture& h, int g) {
    Ringlets r;
    r.cols = 6, r.rad = 40, r.step = 46, r.spread = 205, r.grow = 50, r.zig = 10;
    ringletBack(h, g, r);
}
void braidsWave2Middle(HairPicture& h, int g) {
    plaitMiddle(h, g, 26, 0, PlaitEnd::Curl);
}
void braidsWave2Front(HairPicture& h, int g) {
    // Eight curls leave none in the exact middle. The nearest two sit at about 21 to either side,
    // so the lowest edge is roughly 2.6 above T.
    curlFringe(h, g, 8, 22, 150, false);
}

void braidsMiddle(HairPicture& h, int g) {
    plaitMiddle(h, g, 26, 0, PlaitEnd::Tuft);
}

void drawLook(HairPicture& h, HairStyle style, State st, Kind k, int g) {
    // [style][state]: front, middle, back.
    static const Look kLooks[5][4] = {
        {{drawFrontNormal, drawMiddleNormal, drawBackNormal},
         {longStraightFront, longStraightMiddle, longStraightBack},
         {longWave1Front, longWave1Middle, longWave1Back},
         {longWave2Front, longWave2Middle, longWave2Back}},
        {{curlyFront, curlyMiddle, curlyBack},
         {curlyStraightFront, curlyStraightMiddle, curlyStraightBack},
         {curlyWave1Front, curlyWave1Middle, curlyWave1Back},
         {curlyWave2Front, curlyWave2Middle, curlyWave2Back}},
        {{puffsFront, puffsMiddle, puffsBack},
         {puffsStraightFront, puffsStraightMiddle, puffsStraightBack},
         {puffsWave1Front, puffsWave1Middle, puffsWave1Back},
         {puffsWave2Front, puffsWave2Middle, puffsWave2Back}},
        {{bobFront, bobMiddle, bobBack},
         {bobStraightFront, bobStraightMiddle, bobStraightBack},
         {bobWave1Front, bobWave1Middle, bobWave1Back},
         {bobWave2Front, bobWave2Middle, bobWave2Back}},
        {{braidsFront, braidsMiddle, braidsBack},
         {braidsStraightFront, braidsStraightMiddle, braidsStraightBack},
         {braidsWave1Front, braidsWave1Middle, braidsWave1Back},
         {braidsWave2Front, braidsWave2Middle, braidsWave2Back}},
    };
    // Both enum values are used directly as indexes without a check. A new style needs a row at
    // the matching place, a larger first dimension, a name in styleName and an entry in makeHair's
    // list.
    const Look& l = kLooks[int(style)][int(st)];
    (k == Kind::Front ? l.front : k == Kind::Middle ? l.middle : l.back)(h, g);
}

// The menu's customer portraits wear the same pictures, small and inside the portrait's ring:
// the head centre sits where the portrait draws its head.
constexpr int kPortraitSize = 260;
// At this scale the head circle of radius 170 becomes 64.6 px.
constexpr float kPortraitScale = 0.38f;
constexpr float kPortraitHeadX = 130, kPortraitHeadY = 108;
// Half of the portrait is 130 px, so the round cut leaves 14 px free at the edges.
constexpr float kPortraitRadius = 116;

// Where the hair is drawn, for the tools that point at it: opaque white wherever a cell of the
// picture is at least a quarter covered (its soft edge and outline count), at a quarter of the
// picture's size. Saved beside the picture as
// "<path>.hit".
constexpr int kHitCell = 4;

Image hitMask(const Image& hair) {
    // Rounds up, so a leftover strip still gets its own cells: 760 px gives 190 cells and 761 px
    // would give 191.
    const int w = (hair.width() + kHitCell - 1) / kHitCell;
    const int h = (hair.height() + kHitCell - 1) / kHitCell;
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0;
            int n = 0;
            for (int dy = 0; dy < kHitCell; ++dy)
                for (int dx = 0; dx < kHitCell; ++dx) {
                    const int sx = x * kHitCell + dx, sy = y * kHitCell + dy;
                    // Cells at the right and lower edge may reach past the picture. The pixels
                    // outside are left out of the count as well, so they don't pull the average
                    // down.
                    if (sx >= hair.width() || sy >= hair.height()) continue;
                    a += hair.get(sx, sy).a;
                    ++n;
                }
            // Compares the average alpha, so four opaque pixels out of sixteen are enough, and so
            // are sixteen at a quarter strength.
            if (n > 0 && a / float(n) >= 0.25f) out.blend(x, y, pal::white, 1);
        }
    return out;
}

Image portraitLayer(const Image& hair, const HairFrame& f) {
    Image scaled(kPortraitSize, kPortraitSize);
    // Moves the scaled picture so that its head centre lands on the portrait's. For the back zone
    // that puts the upper left corner at 130 - 144.4 = -14.4 and 108 - 114 = -6, outside the
    // portrait.
    scaled.drawImage(hair, kPortraitHeadX - f.px * kPortraitScale,
                     kPortraitHeadY - f.py * kPortraitScale, kPortraitScale);
    Image out(kPortraitSize, kPortraitSize);
    const float c = float(kPortraitSize) / 2;
    for (int y = 0; y < kPortraitSize; ++y)
        for (int x = 0; x < kPortraitSize; ++x) {
            float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            // Gives the circle a soft edge one pixel wide: full strength up to 115.5 from the
            // centre, half at 116 and none from 116.5.
            float coverage = std::clamp(kPortraitRadius - d + 0.5f, 0.0f, 1.0f);
            if (coverage > 0) out.blend(x, y, scaled.get(x, y), coverage);
        }
    return out;
}

}  // namespace

// Goes through 5 styles, 4 states, 3 zones and 5 grades, so 300 pictures, each with a pivot file
// and a hit mask, and adds 75 portrait layers. It stops at the first failed write with the reason
// in ctx; files written before that stay in place.
bool makeHair(Context& ctx) {
    const HairStyle styles[] = {HairStyle::Long, HairStyle::Curly, HairStyle::Puffs, HairStyle::Bob,
                                HairStyle::Braids};
    const State states[] = {State::Normal, State::Straight, State::Wave1, State::Wave2};
    const Kind kinds[] = {Kind::Front, Kind::Middle, Kind::Back};
    for (HairStyle style : styles) {
        for (State st : states) {
            for (Kind k : kinds) {
                for (int g = 1; g <= 5; ++g) {
                    // A fresh picture for each combination, so no shapes carry over from the grade
                    // before.
                    HairPicture h(frameOf(k));
                    float top = 0, bottom = 0;
                    switch (k) {
                        case Kind::Back:
                            drawLook(h, style, st, k, g);
                            top = 220;
                            bottom = backLength(g);
                            break;
                        case Kind::Middle:
                            drawLook(h, style, st, k, g);
                            top = 130;
                            bottom = middleLength(g);
                            break;
                        case Kind::Front:
                            drawLook(h, style, st, k, g);
                            top = 210;
                            bottom = frontTip(g);
                            break;
                    }
                    // The image is taken by reference and may belong to h, so everything that uses
                    // it happens before this round of the loop ends.
                    const Image& img = h.render(top, bottom);
                    const std::string name = styleName(style);
                    const std::string path = "MainGame/" + name + "/" + stateName(st) + "/" +
                                             kindName(k) + "/" + std::to_string(g);
                    if (!ctx.sprite(img, path)) return false;
                    const HairFrame& f = h.frame();
                    // The pivot is stored as a fraction of the canvas with y counted from the
                    // bottom, while f.py counts from the top. The back zone gives 0.5 and 1 - 300
                    // / 1100, about 0.727.
                    if (!ctx.sidecar(path, f.px / float(f.w), 1 - f.py / float(f.h))) return false;
                    if (!ctx.sprite(hitMask(img), path + ".hit")) return false;
                    // Portraits are made from the untreated state alone, one layer per zone and
                    // grade.
                    if (st == State::Normal &&
                        !ctx.sprite(
                            portraitLayer(img, f),
                            "Menu/Portraits/" + name + "/" + kindName(k) + "/" + std::to_string(g)))
                        return false;
                }
            }
        }
    }
    return true;
}

}  // namespace assetgen
