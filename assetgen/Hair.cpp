// The hair pictures: three zones (back, middle, front) in four states and five grades, drawn in
// light grey so the game's dye tint gives every colour. All pictures of a zone share one canvas
// and have their pivot on the head centre (head circle of radius 170 px around it).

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
            return {640, 900, 320, 200};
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
    const State states[] = {State::Normal, State::Straight, State::Wave1, State::Wave2};
    const Kind kinds[] = {Kind::Front, Kind::Middle, Kind::Back};
    for (State st : states) {
        for (Kind k : kinds) {
            for (int g = 1; g <= 5; ++g) {
                HairPicture h(frameOf(k));
                float top = 0, bottom = 0;
                switch (k) {
                    case Kind::Back:
                        drawBack(h, st, g);
                        top = 220;
                        bottom = backLength(g);
                        break;
                    case Kind::Middle:
                        drawMiddle(h, st, g);
                        top = 130;
                        bottom = middleLength(g);
                        break;
                    case Kind::Front:
                        drawFront(h, st, g);
                        top = 210;
                        bottom = frontTip(g);
                        break;
                }
                const Image& img = h.render(top, bottom);
                std::string path = std::string("MainGame/Hair01/") + stateName(st) + "/" +
                                   kindName(k) + "/" + std::to_string(g);
                if (!ctx.sprite(img, path)) return false;
                const HairFrame& f = h.frame();
                if (!ctx.sidecar(path, f.px / float(f.w), 1 - f.py / float(f.h))) return false;
                if (!ctx.sprite(hitMask(img), path + ".hit")) return false;
                if (st == State::Normal &&
                    !ctx.sprite(portraitLayer(img, f), std::string("Menu/Portraits/Hair/") +
                                                           kindName(k) + "/" + std::to_string(g)))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace assetgen
