/*
 * Looks up a stage's three zone grades in a fixed table.
 */
#include "hair/StageGrades.h"

namespace quorvel {

namespace {
constexpr int kGrades[StageGrades::kStages][3] = {
    {3, 1, 2}, {1, 4, 4}, {4, 1, 1}, {2, 0, 1}, {3, 4, 4}};
}  // namespace

bool StageGrades::of(int stage, std::array<int, 3>& grades) {
    if (stage < 0 || stage >= kStages) return false;
    // Stage 1 gives front 1, middle 4, back 4.
    for (int z = 0; z < 3; ++z)
        grades[size_t(z)] = kGrades[stage][z];
    return true;
}

}  // namespace quorvel
