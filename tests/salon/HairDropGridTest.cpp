// The scissors act on the hair under their point: drops on a grid over every customer in every
// style state, each on a pixel where one zone's hair is drawn, come by different ways.

#include "salon/DragDrop.h"
#include "salon/KitScript.h"
#include "tests/salon/SalonHairView.h"
#include "tools/BaseObjectScript.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace quorvel::testing {
namespace {

class HairDropGrid : public SalonHairView {
protected:
    GameObject* scissors() { return at("MainCanvas/KitTable1/Scissors"); }
    GameObject* sensor() { return at("MainCanvas/KitTable1/Scissors/Sensor"); }

    // The styling table in place, the scissors at home.
    void toStyling() {
        MainGameScript* m = mgs();
        m->OnKitNextButton();
        host->runSeconds(2.0f);
        m->mainGameState = MainGameScript::MAINGAMESTATE::STAY;
    }

    // Drags the scissors so that their point comes to screen pixel (x, y) (origin top left),
    // arriving from `via`, and lets go; the zone acted on (HAIRKIND value) or -1.
    int dropAt(Vec2 target, Vec2 via) {
        const Vec2 home = pixelOf(scissors()->transform().position());
        host->pointerDown(hostPoint(int(home.x), int(home.y)));
        host->step();
        Vec2 p = home;
        auto moveTo = [&](Vec2 to, int steps) {
            for (int i = 1; i <= steps; ++i) {
                Vec2 q = p + (to - p) * (float(i) / float(steps));
                host->pointerMove(hostPoint(int(q.x), int(q.y)));
                host->step();
            }
            p = to;
        };
        moveTo(home + Vec2{0, -40}, 2);
        // The finger holds the tool away from its point.
        const Vec2 offset = pixelOf(sensor()->transform().position()) - p;
        moveTo(via - offset, 6);
        moveTo(target - offset, 6);
        host->step(2);
        auto* tool = scissors()->getComponent<BaseObjectScript>();
        tool->crashHairObject.reset();
        host->pointerUp(hostPoint(int(p.x), int(p.y)));
        host->step();
        int kind = -1;
        GameObject* piece = tool->crashHairObject.get();
        std::array<int, 3> grades{};
        for (Kind k : kKinds)
            grades[size_t(k)] = zone(k)->HairGrade;
        if (piece)
            for (Kind k : kKinds)
                for (int g = 0; g < int(zone(k)->HairObjects.size()); ++g)
                    if (zone(k)->pieceAt(g) == piece) kind = int(k);
        MainGameScript* m = mgs();
        host->stepUntil([&] { return m->mainGameState != MainGameScript::MAINGAMESTATE::RUNNING; },
                        600);
        return kind;
    }
};

TEST_F(HairDropGrid, ADropOnAZonesDrawnHairActsOnThatZone) {
    const bool report = std::getenv("QUORVEL_DROP_GRID") != nullptr;
    const char* kNames[] = {"front", "middle", "back"};
    for (int stage = 0; stage < 5; ++stage) {
        ASSERT_TRUE(openSalon(stage));
        toStyling();
        std::array<int, 3> start{};
        ASSERT_TRUE(StageGrades::of(stage, start));
        int n = 0;
        std::map<int, std::pair<int, int>> score;  // zone → (hits, drops)
        for (State st : {State::NORMAL, State::STRAIGHT, State::WAVE1, State::WAVE2}) {
            setLook(st, start);
            const std::vector<int> own = owners();
            for (int y = 100; y < 760; y += 24)
                for (int x = 60; x < kW - 60; x += 24) {
                    const int z = own[size_t(y) * kW + size_t(x)];
                    if (z < 0) continue;
                    // On the zone's hair, not on the pixel-wide seam where two zones meet.
                    bool clear = true;
                    for (int dy = -2; dy <= 2; dy += 2)
                        for (int dx = -2; dx <= 2; dx += 2)
                            clear = clear && own[size_t(y + dy) * kW + size_t(x + dx)] == z;
                    if (!clear) continue;
                    // Every other drop comes across the hair from the side.
                    const Vec2 target{float(x) + 0.5f, float(y) + 0.5f};
                    const Vec2 via =
                        (n++ % 2) ? Vec2{float(kW) - target.x, target.y} : Vec2{target.x, 800};
                    const int got = dropAt(target, via);
                    host->runSeconds(0.6f);  // the cut's show and hide are over
                    setLook(st, start);      // whatever the scissors did
                    score[z].second++;
                    if (got == z) score[z].first++;
                    if (report && got != z)
                        std::printf("stage %d %d (%d,%d): %s got %d\n", stage, int(st), x, y,
                                    kNames[z], got);
                }
        }
        for (auto& [z, s] : score) {
            if (report) std::printf("stage %d %s: %d of %d\n", stage, kNames[z], s.first, s.second);
            EXPECT_GE(s.first * 10, s.second * 9)
                << "stage " << stage << " " << kNames[z] << ": " << s.first << " of " << s.second
                << " drops acted on it";
        }
        EXPECT_EQ(score.size(), 3u) << "every zone shows, stage " << stage;
    }
}

}  // namespace
}  // namespace quorvel::testing
