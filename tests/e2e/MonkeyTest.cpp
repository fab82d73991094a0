// The random-input player through the real game, for a few seeds: every check holds, the run
// reaches the salon's styling, and the one-line summary comes out.
#include "tests/support/RunQuorvel.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class MonkeyRunTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyRunTest, EveryCheckHoldsAndTheSalonsStylingIsReached) {
    const int seed = GetParam();
    std::filesystem::path data =
        quorvel::testing::freshTestFolder("quorvel-monkey-" + std::to_string(seed));
    auto run = quorvel::testing::runQuorvel("--monkey --seed " + std::to_string(seed) +
                                            " --frames 12000 --data-dir " + data.string());
    EXPECT_EQ(run.status, 0) << run.err;
    // "monkey: seed S, F frames, A actions sent, N screens visited (LIST), C invariants
    // checked, R restarts, all held"
    size_t at = run.err.find("monkey: seed " + std::to_string(seed) + ", 12000 frames, ");
    ASSERT_NE(at, std::string::npos) << run.err;
    const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
    auto numberBefore = [&](const std::string& word) {
        size_t w = line.find(word);
        EXPECT_NE(w, std::string::npos) << word << " in " << line;
        if (w == std::string::npos) return -1LL;
        size_t b = line.rfind(' ', w - 2);
        return std::stoll(line.substr(b + 1, w - b - 1));
    };
    EXPECT_GT(numberBefore(" actions sent"), 200) << "a restless child touches far more often";
    EXPECT_GE(numberBefore(" invariants checked"), 12000LL * 7);
    EXPECT_NE(line.find(", all held"), std::string::npos) << line;
    const std::string screens = line.substr(line.find('('), line.find(')') - line.find('('));
    EXPECT_NE(screens.find("salon styling"), std::string::npos) << screens;
    // A quit confirmed starts the game again at the splash.
    size_t splash = screens.find("splash x");
    ASSERT_NE(splash, std::string::npos) << screens;
    EXPECT_EQ(std::stoll(screens.substr(splash + 8)), numberBefore(" restarts") + 1) << screens;
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRunTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
