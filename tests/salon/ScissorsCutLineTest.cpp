// The scissors slide across a zone at the end marker of the grade they cut to: that line must
// run through the zone's drawn hair, at its lower end, not below it.

#include "engine/render/SpriteRenderer.h"
#include "hair/HairScript.h"
#include "tests/salon/SalonHairView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace quorvel::testing {
namespace {

class ScissorsCutLine : public SalonHairView {};

constexpr float kCell = 0.04f;  // world units

// The world points of a piece's opaque pixels (alpha at least half), as placed in the salon.
std::vector<Vec2> drawnPoints(GameObject* piece) {
    std::vector<Vec2> out;
    auto* sr = piece->getComponent<SpriteRenderer>();
    SDL_Surface* src = sr && sr->sprite ? sr->sprite->surface() : nullptr;
    if (!src) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    const Vec2 size = sr->sprite->worldSize();
    const Vec2 pivot = sr->sprite->pivot;
    const Affine2 m = piece->transform().localToWorld();
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; y += 2) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; x += 2)
            if (row[x * 4 + 3] >= 128) {
                const float u = (float(x) + 0.5f) / float(rgba->w) - pivot.x;
                const float v = 1 - (float(y) + 0.5f) / float(rgba->h) - pivot.y;
                out.push_back(m.apply({u * size.x, v * size.y}));
            }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

TEST_F(ScissorsCutLine, TheCutRunsAlongTheLowerEndOfTheDrawnHair) {
    for (int stage = 0; stage < 5; ++stage) {
        ASSERT_TRUE(openSalon(stage));
        for (State st : {State::NORMAL, State::STRAIGHT, State::WAVE1, State::WAVE2}) {
            for (Kind k : kKinds) {
                HairManagerScript* z = zone(k);
                z->changeHair(st);
                host->stepUntil([&] { return !z->fitting(); });
                ASSERT_GE(z->movePositions.size(), 3u);
                const float xa = z->movePositions[1]->transform().position().x;
                const float xb = z->movePositions[2]->transform().position().x;
                std::set<std::pair<int, int>> longer;
                for (int g = int(z->HairObjects.size()) - 1; g >= 0; --g) {
                    SCOPED_TRACE("stage " + std::to_string(stage) + " " + z->getStringState() +
                                 " " + z->getStringKind() + " grade " + std::to_string(g));
                    z->selectGrade(g);
                    GameObject* end = z->hairAt(g)->getEndPos();
                    ASSERT_NE(end, nullptr);
                    const float endY = end->transform().position().y;
                    const std::vector<Vec2> drawn = drawnPoints(z->pieceAt(g));
                    ASSERT_FALSE(drawn.empty());
                    float lowest = drawn[0].y;
                    int crossed = 0;
                    for (const Vec2& p : drawn) {
                        lowest = std::min(lowest, p.y);
                        crossed += p.y >= endY && p.y <= endY + 0.12f && p.x >= std::min(xa, xb) &&
                                   p.x <= std::max(xa, xb);
                    }
                    EXPECT_NEAR(endY, lowest, 0.1f) << "the marker sits at the hair's lower end";
                    EXPECT_GT(crossed, 0) << "the cut runs through the hair";
                    // Cutting the next grade down to this one takes off hair below the line
                    // (mostly: a longer cut also thins the hair a little above it).
                    std::set<std::pair<int, int>> cells;
                    for (const Vec2& p : drawn)
                        cells.insert({int(std::floor(p.x / kCell)), int(std::floor(p.y / kCell))});
                    int removed = 0, below = 0;
                    for (const auto& c : longer)
                        if (!cells.count(c)) {
                            ++removed;
                            below += float(c.second) * kCell <= endY + 0.2f;
                        }
                    if (removed) {
                        EXPECT_GE(below * 10, removed * 6) << below << " of " << removed;
                    }
                    longer = std::move(cells);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
