// The program's command line: options, scene files and exit codes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/support/RunQuorvel.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

using Outcome = quorvel::testing::ProgramRun;

// Runs quorvel with `args` and a data folder of its own.
Outcome quorvel(const std::string& args) {
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("quorvel-cli-" + std::to_string(::getpid()));
    Outcome r = quorvel::testing::runQuorvel("--data-dir " + data.string() + " " + args);
    fs::remove_all(data);
    return r;
}

const std::string kData = QUORVEL_TEST_DATA_DIR;

TEST(CommandLine, TheSceneFilesOfTheTestDataRunAndExitCleanly) {
    for (const char* f :
         {"SmallScene.json", "RenderLook.json", "HairLook.json", "HairStyleLook.json"}) {
        Outcome r = quorvel("--scene " + kData + "/" + f + " --frames 60 --seed 3");
        EXPECT_EQ(r.status, 0) << f << ": " << r.err;
    }
    // The game's own scenes open by name.
    for (const char* scene : {"SplashScene", "TitleScene", "MenuScene", "MainGameScene"}) {
        Outcome r = quorvel(std::string("--scene ") + scene + " --frames 90 --seed 3");
        EXPECT_EQ(r.status, 0) << scene << ": " << r.err;
    }
}

TEST(CommandLine, AScreenshotShowsTheDrawnScene) {
    // A sprite background, a chair, a skeleton figure, a UI button and a Korean caption.
    std::string out = (std::filesystem::temp_directory_path() /
                       ("quorvel-shot-" + std::to_string(::getpid()) + ".png"))
                          .string();
    Outcome r = quorvel("--scene " + kData + "/RenderLook.json --frames 30 --screenshot " + out);
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* img = IMG_Load(out.c_str());
    ASSERT_NE(img, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    EXPECT_EQ(rgba->w, 640);
    EXPECT_EQ(rgba->h, 960);
    std::set<uint32_t> colours;
    auto* px = static_cast<uint32_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; y += 3)
        for (int x = 0; x < rgba->w; x += 3)
            colours.insert(px[y * (rgba->pitch / 4) + x]);
    SDL_FreeSurface(rgba);
    std::filesystem::remove(out);
    EXPECT_GT(colours.size(), 500u);  // a picture, not a cleared screen
}

TEST(CommandLine, BadInputGivesOneLineAndStatusTwo) {
    struct Case {
        std::string args;
        std::string mentions;
    };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames", "--frames"},
        {"--frames -3", "--frames"},
        {"--scene NoSuchScene --frames 1", "NoSuchScene"},
        {"--scene " + kData + "/BadScene.json --frames 1",
         "BadScene.json: /objects/0/components/0/orthographicSize: expected a number"},
        {"--scene /nonexistent/x.json --frames 1", "/nonexistent/x.json"},
    };
    for (const Case& c : cases) {
        Outcome r = quorvel(c.args);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
}

}  // namespace
