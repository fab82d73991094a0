// The whole road, played by the built-in player through the real scenes: launch, title, menu,
// washing, styling, ending, photo saved to the gallery, back to the menu; with background work
// on worker threads, and on the main thread between frames as a build without threads runs it.
#include "tests/support/RunQuorvel.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using quorvel::testing::runQuorvel;

namespace {

// Plays one visit and checks the photo and the way back to the menu; what it logged.
std::string playAVisitToASavedPhoto(const std::string& folderName) {
    fs::path data = quorvel::testing::freshTestFolder(folderName);
    auto run =
        runQuorvel("--autoplay --verbose --seed 3 --frames 4200 --data-dir " + data.string());
    EXPECT_EQ(run.status, 0) << run.err;
    if (run.status != 0) return run.err;

    // One photo in the album, named by the save time.
    fs::path album = data / "Gallery" / "GlimmoraScreenshots";
    int photos = 0;
    if (fs::exists(album))
        for (const auto& e : fs::directory_iterator(album)) {
            std::string n = e.path().filename().string();
            EXPECT_EQ(n.rfind("Screenshot_", 0), 0u) << n;
            EXPECT_NE(n.find("_Quorvel.png"), std::string::npos) << n;
            EXPECT_GT(fs::file_size(e.path()), 1000u) << n;
            ++photos;
        }
    EXPECT_GE(photos, 1) << run.err;
    EXPECT_TRUE(fs::exists(data / "cache" / "GlimmoraTempImage.png"));

    // The visit ended by leaving for the menu again.
    size_t salon = run.err.find("scene: MainGameScene loaded");
    EXPECT_NE(salon, std::string::npos) << run.err;
    if (salon != std::string::npos) {
        EXPECT_NE(run.err.find("scene: MenuScene loaded", salon), std::string::npos) << run.err;
    }
    return run.err;
}

}  // namespace

TEST(EndToEnd, TheBuiltInPlayerPlaysFromLaunchToASavedPhotoAndBackToTheMenu) {
    playAVisitToASavedPhoto("quorvel-e2e");
}

TEST(EndToEnd, AVisitPlaysToASavedPhotoWithBackgroundWorkBetweenFramesOnly) {
    ::setenv("QUORVEL_JOBS", "inline", 1);
    std::string log = playAVisitToASavedPhoto("quorvel-e2e-inline");
    ::unsetenv("QUORVEL_JOBS");
    EXPECT_NE(log.find("jobs: background work runs on the main thread"), std::string::npos);
}
