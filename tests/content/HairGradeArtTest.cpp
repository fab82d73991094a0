// Cutting or growing a zone by one grade must be plain to see: measured on the hair pictures
// themselves, placed by their pivots as the hairstyle places them.
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "tests/support/GameTypes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

// The opaque part of a picture on a grid of cells in world units, with the pivot at the origin.
struct Mask {
    static constexpr float kCell = 0.02f;  // world units
    std::map<std::pair<int, int>, bool> cells;
};

Mask maskOf(const Sprite& s) {
    Mask m;
    SDL_Surface* src = s.surface();
    if (!src) return m;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return m;
    // Pixels of the surface to world units (the surface may be smaller than the reference size).
    float unitsPerPx = s.width() / float(rgba->w) / s.pixelsPerUnit;
    float pivotX = s.pivot.x * float(rgba->w), pivotY = s.pivot.y * float(rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] < 128) continue;
            float wx = (float(x) + 0.5f - pivotX) * unitsPerPx;
            float wy = (float(rgba->h - y) - 0.5f - pivotY) * unitsPerPx;
            m.cells[{int(std::floor(wx / Mask::kCell)), int(std::floor(wy / Mask::kCell))}] = true;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return m;
}

// World area (units²) that one picture covers and the other does not, both ways.
float changedArea(const Mask& a, const Mask& b) {
    size_t n = 0;
    for (auto& [k, v] : a.cells)
        if (!b.cells.count(k)) ++n;
    for (auto& [k, v] : b.cells)
        if (!a.cells.count(k)) ++n;
    return float(n) * Mask::kCell * Mask::kCell;
}

TEST(HairGradeArt, EveryGradeStepOfEveryZoneShowsAtLeastAsMuchAsTheSideLocks) {
    Registry registry;
    quorvel::testing::registerGameTypes(registry);
    HeadlessHost host(registry);
    Resources& res = host.engine().resources();
    for (const char* state : {"normal", "straight", "wave1", "wave2"}) {
        std::map<std::string, std::vector<float>> steps;
        for (const char* kind : {"front", "middle", "back"}) {
            std::vector<Mask> grades;
            for (int n = 1; n <= 5; ++n) {
                std::string path =
                    std::string("MainGame/Hair01/") + state + "/" + kind + "/" + std::to_string(n);
                SpritePtr s = res.sprite(path);
                ASSERT_TRUE(s) << path;
                grades.push_back(maskOf(*s));
                ASSERT_FALSE(grades.back().cells.empty()) << path;
            }
            for (size_t g = 0; g + 1 < grades.size(); ++g)
                steps[kind].push_back(changedArea(grades[g], grades[g + 1]));
        }
        float middle = *std::min_element(steps["middle"].begin(), steps["middle"].end());
        for (auto& [kind, areas] : steps)
            for (size_t g = 0; g < areas.size(); ++g)
                EXPECT_GE(areas[g], middle * 0.999f)
                    << state << " " << kind << " grade " << g + 1 << " to " << g + 2;
    }
}

}  // namespace
