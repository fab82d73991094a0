#pragma once
// The starting grades of the front, middle and back zones of each stage's customer: the salon
// sets them up and the menu's portraits show them.

#include <array>

namespace quorvel {

class StageGrades {
public:
    static constexpr int kStages = 5;
    // False (grades untouched) for a stage outside 0..kStages-1.
    static bool of(int stage, std::array<int, 3>& grades);
};

}  // namespace quorvel
