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

enum class State { Normal, Straight, Wave1, Wave2 };
enum class Kind { Front, Middle, Back };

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

float wave(float y, float wavelength, float phase) {
    return std::sin(2 * kPi * y / wavelength + phase);
}

// --- back: the mass behind the head and shoulders ------------------------------------------

float backLength(int g) {
    return -175.0f - 120.0f * float(g - 1);
}

void drawBack(HairPicture& h, State st, int g) {
    float L = backLength(g);
    const float deep = float(g - 1) / 4.0f;  // 0 short .. 1 long
    switch (st) {
        case State::Normal: {
            h.addCircle({0, 8}, 200 + 8 * float(g), 0);
            const int n = 7;
            for (int i = 0; i < n; ++i) {
                float s = -1 + 2 * float(i) / float(n - 1);
                float len = L - 22 * (1 - s * s) + 10 * std::sin(float(i) * 2.3f);
                float spread = 205 + 70 * deep;
                Lock l = makeLock(
                    28,
                    [&](float t) {
                        float y = 40 + (len + 30 - 40) * t;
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
                Lock l = makeLock(
                    12,
                    [&](float t) {
                        return Vec2{x0 + (x1 - x0) * t, 40 + (L - 60 - 40) * t};
                    },
                    [&](float) { return 44.0f; });
                h.addLock(l, 0);
                if (g > 1 && i != 3) h.strandAlong(l, 0.75f, 0.25f, 1.0f, 2.4f);
            }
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
                float ang = kPi * (float(a) / 8.0f);
                h.addCircle(Vec2{0, 10} + polar(ang, 196 + 8 * float(g)), 42, 10);
            }
            const int cols = 8;
            float spread = 225 + 66 * deep;
            for (int c = 0; c < cols; ++c) {
                float s = -1 + 2 * float(c) / float(cols - 1);
                float x = s * spread;
                float len = L + 8 - 16 * (1 - s * s);
                int rows = std::max(2, int((40 - len) / 46.0f) + 1);
                for (int r = 0; r < rows; ++r) {
                    float y = 30 - (40 - len) * float(r) / float(rows - 1);
                    float zig = ((r + c) % 2 ? 12.0f : -12.0f);
                    float rad = 40 - 6 * float(r) / float(rows);
                    Vec2 p{x + zig - s * 10 * float(r) / float(rows), y};
                    h.addCircle(p, rad, 12);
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
    return -130.0f - 118.0f * float(g - 1);
}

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
                        if (y < -160) x += (-160 - y) * 0.12f;
                        x -= 16 * t * t * t * t;
                        return Vec2{x, y};
                    },
                    [&](float t) {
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
                const float tops[] = {100, 66, 22};
                float end = backLength(g);
                for (int i = 0; i < 3; ++i) {
                    Lock l = M(makeLock(
                        8,
                        [&](float t) {
                            return Vec2{xs[i], tops[i] + (end - 40 - tops[i]) * t};
                        },
                        [&](float) { return 22.0f; }));
                    h.addLock(l, 0);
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
                int rows = std::max(2, int((120 - L) / 40.0f) + 1);
                for (int r = 0; r < rows; ++r) {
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
    return 96.0f - 36.0f * float(g - 1);
}

void crownShine(HairPicture& h, float r, float a0, float a1, float width) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 12; ++i) {
        float a = (a0 + (a1 - a0) * float(i) / 12) * kPi / 180;
        pts.push_back(Vec2{0, 6} + polar(a, r));
    }
    h.shine(pts, width, 0.8f);
}

void drawFront(HairPicture& h, State st, int g) {
    float T = frontTip(g);
    switch (st) {
        case State::Normal: {
            // Side-swept bangs: a cap and five tapered locks.
            h.mass().add(circle(h.P(0, 6), 202)).clip(halfPlane(h.P(0, 100), {0, 1}), 20);
            struct B {
                float x0, x1, tip;
            };
            const B bangs[] = {{-140, -172, T + 30}, {-95, -70, T + 8}, {-35, 5, T},
                               {30, 72, T + 6},      {95, 130, T + 16}, {140, 174, T + 34}};
            for (const B& b : bangs) {
                bool sideLock = std::fabs(b.x0) > 120;
                float y0 = sideLock ? 112 : 130;
                Lock l = makeLock(
                    20,
                    [&](float t) {
                        Vec2 a{b.x0, y0}, c{b.x1, b.tip + 6};
                        Vec2 m{b.x0 + (b.x1 - b.x0) * 0.2f, (y0 + b.tip) * 0.5f};
                        return quadratic(a, m, c, t);
                    },
                    [&](float t) { return (sideLock ? 30.0f : 38.0f) * (1 - 0.85f * t * t); });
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
            if (T < 34)
                h.mass().add(roundRect(h.P(0, (44 + T) * 0.5f), 168, (44 - T) * 0.5f + 10, 4));
            h.cutFlat(T + 6, 3);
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
            h.mass().add(circle(h.P(0, 6), 206)).clip(halfPlane(h.P(0, 96), {0, 1}), 20);
            struct B {
                float x0, x1, tip, bend;
            };
            const B bangs[] = {{-150, -176, T + 26, -30},
                               {-78, -112, T + 4, 34},
                               {10, -8, T, -38},
                               {92, 118, T + 8, 34},
                               {155, 178, T + 28, -28}};
            for (const B& b : bangs) {
                Lock l = makeLock(
                    24,
                    [&](float t) {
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
                float ang = kPi * (0.22f + 0.56f * float(a) / 8.0f);
                h.addCircle(Vec2{0, 6} + polar(ang, 196), 30, 8);
            }
            // A row of curls across the forehead, tips at T.
            const int n = 7;
            for (int i = 0; i < n; ++i) {
                float x = -150 + 300 * float(i) / float(n - 1);
                float r = 27 + (i % 2 ? 0.0f : 3.0f);
                float y = T + r + std::fabs(x) * 0.12f;
                h.addCircle({x, y}, r, 8);
                h.addCircle({x * 0.9f, y + 40}, r + 6, 10);
                std::vector<Vec2> arc;
                for (int k = 0; k <= 14; ++k) {
                    float t = float(k) / 14;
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

// --- the customers' own styles, as they come in ---------------------------------------------
// Each style draws its own NORMAL pictures; straightening, waving and curling give every style
// the same treated looks, so every tool works the same on each.

enum class HairStyle { Long, Curly, Puffs, Bob, Braids };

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
    const float dy = bump * 1.2f;
    int row = 0;
    for (float y = bottom + bump; y <= top; y += dy, ++row) {
        const float w = halfWidth(y);
        const float dx = bump * 1.35f;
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
    const float L = backLength(g), deep = float(g - 1) / 4.0f;
    h.addCircle({0, 10}, 200 + 8 * float(g), 0);
    for (int a = 0; a <= 10; ++a)
        h.addCircle(Vec2{0, 10} + polar(kPi * float(a) / 10.0f, 198 + 8 * float(g)), 38, 10);
    const int cols = 7;
    const float spread = 215 + 72 * deep;
    for (int c = 0; c < cols; ++c) {
        const float s = -1 + 2 * float(c) / float(cols - 1);
        const float len = L + 10 - 18 * (1 - s * s);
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
        for (float y = 110; y > tip + r * 0.9f; y -= r * 1.3f) {
            h.addCircle({x + (i % 2 ? 6.0f : -6.0f), y}, r, 8);
        }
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
        const Vec2 c{sx * (196 + 0.3f * rx), 80 - ry};
        h.mass().add(ellipse(h.P(c), rx, ry), 0);
        const int bumps = 16;
        for (int b = 0; b < bumps; ++b) {
            const float a = 2 * kPi * float(b) / float(bumps);
            h.addCircle(c + Vec2{std::cos(a) * rx, std::sin(a) * ry}, 15, 6);
        }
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

void puffsFront(HairPicture& h, int g) {
    h.mass().add(circle(h.P(0, 6), 200)).clip(halfPlane(h.P(0, 112), {0, 1}), 10);
    for (int a = 0; a <= 12; ++a)
        h.addCircle(Vec2{0, 6} + polar(kPi * (0.18f + 0.64f * float(a) / 12.0f), 194), 20, 5);
    // Short coils along the hairline, the eyes left clear; longer coils fall at the temples,
    // down past the cheeks as they grow.
    const float centre = 112 - 16 * float(g - 1), side = 112 - 60 * float(g - 1);
    coilCloud(
        h, 112, centre, [](float) { return 112.0f; }, 24, true);
    const float bump = 24, dy = bump * 1.2f, dx = bump * 1.35f;
    int row = 0;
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
        if (g > 1) h.strandAlong(l, 0.3f, 0.3f, 0.9f);
    }
    h.shadeAt({0, -60 + L * 0.3f}, 150, std::max(60.0f, -L * 0.35f), 0.5f);
}

void braidsMiddle(HairPicture& h, int g) {
    const float L = middleLength(g);
    for (int side = -1; side <= 1; side += 2) {
        const float sx = float(side);
        // Where the plait hangs: from behind the ear down beside the shoulder.
        auto at = [&](float y) { return sx * (200 + (y < -120 ? (-120 - y) * 0.08f : 0)); };
        const float top = 70, end = L + 44;
        // The plait's links, each a short lock across it, alternately leaning.
        int k = 0;
        for (float y = top; y > end; y -= 38, ++k) {
            const float lean = (k % 2) ? 1.0f : -1.0f;
            const Vec2 a{at(y) - 26 * lean, y + 16}, b{at(y) + 26 * lean, y - 20};
            h.mass().add(stroke({h.P(a), h.P((a + b) * 0.5f + Vec2{0, -4}), h.P(b)}, {28, 34, 26}),
                         6);
        }
        // The band and the tuft below it.
        const float bx = at(end);
        h.addCircle({bx, end + 6}, 16, 6);
        Lock tuft = makeLock(
            8,
            [&](float t) {
                return Vec2{bx + sx * 6 * t, end - 4 - 40 * t};
            },
            [&](float t) { return 18 - 8 * t; });
        h.addLock(tuft, 10);
        k = 0;
        for (float y = top; y > end + 20; y -= 38, ++k) {
            const float lean = (k % 2) ? 1.0f : -1.0f;
            // Each link shows as a chevron, so the plait reads at a glance.
            h.strand({{at(y) - 26, y + 4}, {at(y) - 4 * lean, y - 14}, {at(y) + 26, y + 4}}, 3.4f);
        }
        h.strand({{bx - 14, end + 4}, {bx + 14, end + 8}}, 3.0f);
    }
}

void braidsFront(HairPicture& h, int g) {
    const float T = frontTip(g);
    h.mass().add(circle(h.P(0, 6), 202)).clip(halfPlane(h.P(0, 104), {0, 1}), 20);
    // A fringe parted in the middle, each half swept to its side.
    for (int side = -1; side <= 1; side += 2) {
        const float sx = float(side);
        for (int i = 0; i < 3; ++i) {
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

void drawStyleNormal(HairPicture& h, HairStyle style, Kind k, int g) {
    using Fn = void (*)(HairPicture&, int);
    static const Fn kFns[][3] = {
        {nullptr, nullptr, nullptr},
        {curlyFront, curlyMiddle, curlyBack},
        {puffsFront, puffsMiddle, puffsBack},
        {bobFront, bobMiddle, bobBack},
        {braidsFront, braidsMiddle, braidsBack},
    };
    kFns[int(style)][int(k)](h, g);
}

// The menu's customer portraits wear the same pictures, small and inside the portrait's ring:
// the head centre sits where the portrait draws its head.
constexpr int kPortraitSize = 260;
constexpr float kPortraitScale = 0.38f;
constexpr float kPortraitHeadX = 130, kPortraitHeadY = 108;
constexpr float kPortraitRadius = 116;

// Where the hair is drawn, for the tools that point at it: opaque white wherever a cell of the
// picture is at least a quarter covered (its soft edge and outline count), at a quarter of the
// picture's size. Saved beside the picture as
// "<path>.hit".
constexpr int kHitCell = 4;

Image hitMask(const Image& hair) {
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
                    if (sx >= hair.width() || sy >= hair.height()) continue;
                    a += hair.get(sx, sy).a;
                    ++n;
                }
            if (n > 0 && a / float(n) >= 0.25f) out.blend(x, y, pal::white, 1);
        }
    return out;
}

Image portraitLayer(const Image& hair, const HairFrame& f) {
    Image scaled(kPortraitSize, kPortraitSize);
    scaled.drawImage(hair, kPortraitHeadX - f.px * kPortraitScale,
                     kPortraitHeadY - f.py * kPortraitScale, kPortraitScale);
    Image out(kPortraitSize, kPortraitSize);
    const float c = float(kPortraitSize) / 2;
    for (int y = 0; y < kPortraitSize; ++y)
        for (int x = 0; x < kPortraitSize; ++x) {
            float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            float coverage = std::clamp(kPortraitRadius - d + 0.5f, 0.0f, 1.0f);
            if (coverage > 0) out.blend(x, y, scaled.get(x, y), coverage);
        }
    return out;
}

}  // namespace

bool makeHair(Context& ctx) {
    const HairStyle styles[] = {HairStyle::Long, HairStyle::Curly, HairStyle::Puffs, HairStyle::Bob,
                                HairStyle::Braids};
    const State states[] = {State::Normal, State::Straight, State::Wave1, State::Wave2};
    const Kind kinds[] = {Kind::Front, Kind::Middle, Kind::Back};
    for (HairStyle style : styles) {
        for (State st : states) {
            for (Kind k : kinds) {
                for (int g = 1; g <= 5; ++g) {
                    HairPicture h(frameOf(k));
                    const bool own = st == State::Normal && style != HairStyle::Long;
                    float top = 0, bottom = 0;
                    switch (k) {
                        case Kind::Back:
                            own ? drawStyleNormal(h, style, k, g) : drawBack(h, st, g);
                            top = 220;
                            bottom = backLength(g);
                            break;
                        case Kind::Middle:
                            own ? drawStyleNormal(h, style, k, g) : drawMiddle(h, st, g);
                            top = 130;
                            bottom = middleLength(g);
                            break;
                        case Kind::Front:
                            own ? drawStyleNormal(h, style, k, g) : drawFront(h, st, g);
                            top = 210;
                            bottom = frontTip(g);
                            break;
                    }
                    const Image& img = h.render(top, bottom);
                    const std::string name = styleName(style);
                    const std::string path = "MainGame/" + name + "/" + stateName(st) + "/" +
                                             kindName(k) + "/" + std::to_string(g);
                    if (!ctx.sprite(img, path)) return false;
                    const HairFrame& f = h.frame();
                    if (!ctx.sidecar(path, f.px / float(f.w), 1 - f.py / float(f.h))) return false;
                    if (!ctx.sprite(hitMask(img), path + ".hit")) return false;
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
