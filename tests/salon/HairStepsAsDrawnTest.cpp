// Cutting or growing a zone by one grade must be plain to see in the salon itself, where the
// figure and the other zones cover part of each picture: measured on the drawn screen, for every
// customer, every style state and every step of every zone.

#include "tests/salon/SalonHairView.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quorvel::testing {
namespace {

class HairStepsAsDrawn : public SalonHairView {};

// Screen pixels (of 640 x 960) that one grade step must change at the least, clearly more than
// the back's short cut that went unseen behind the figure (about 1,700).
constexpr size_t kMinChanged = 2000;

TEST_F(HairStepsAsDrawn, EveryGradeStepOfEveryZoneChangesTheSalonPlainly) {
    const bool report = std::getenv("QUORVEL_HAIR_STEPS") != nullptr;
    for (int stage = 0; stage < 5; ++stage) {
        ASSERT_TRUE(openSalon(stage));
        std::array<int, 3> start{};
        ASSERT_TRUE(StageGrades::of(stage, start));
        for (State st : {State::NORMAL, State::STRAIGHT, State::WAVE1, State::WAVE2}) {
            // QUORVEL_HAIR_SHOTS=DIR keeps a picture of each customer's starting look.
            if (const char* dir = std::getenv("QUORVEL_HAIR_SHOTS")) {
                setLook(st, start);
                frame();
                EXPECT_TRUE(shotSaved(*host, std::string(dir) + "/stage" + std::to_string(stage) +
                                                 "-" + zone(Kind::FRONT)->getStringState() +
                                                 ".png"));
            }
            for (Kind k : kKinds) {
                setLook(st, start);
                HairManagerScript* z = zone(k);
                z->selectGrade(0);
                Frame prev = frame();
                for (int g = 1; g < int(z->HairObjects.size()); ++g) {
                    z->selectGrade(g);
                    Frame cur = frame();
                    const size_t changed = differing(prev, cur);
                    if (report)
                        std::printf("stage %d %s %s %d->%d: %zu\n", stage,
                                    z->getStringState().c_str(), z->getStringKind().c_str(), g - 1,
                                    g, changed);
                    EXPECT_GE(changed, kMinChanged)
                        << "stage " << stage << " " << z->getStringState() << " "
                        << z->getStringKind() << " grade " << g - 1 << " to " << g;
                    prev = std::move(cur);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
