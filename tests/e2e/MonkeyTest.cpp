// The random-input player through the real game, for a few seeds: every check holds, the run
// reaches the salon's styling, and the one-line summary comes out.
#include "tests/support/RunQuorvel.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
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
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        run.err, m,
        std::regex("monkey: seed [0-9]+, 12000 frames, ([0-9]+) actions sent, [0-9]+ screens "
                   "visited \\((.*)\\), ([0-9]+) invariants checked, ([0-9]+) restarts, all held")))
        << run.err;
    EXPECT_GT(std::stoi(m[1]), 200) << "a restless child touches far more often";
    EXPECT_NE(m[2].str().find("salon styling"), std::string::npos) << m[2];
    EXPECT_GE(std::stoll(m[3]), 12000LL * 7);
    // A quit confirmed starts the game again at the splash.
    const int restarts = std::stoi(m[4]);
    std::smatch splash;
    ASSERT_TRUE(std::regex_search(m[2].first, m[2].second, splash, std::regex("splash x([0-9]+)")));
    EXPECT_EQ(std::stoi(splash[1]), restarts + 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRunTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
