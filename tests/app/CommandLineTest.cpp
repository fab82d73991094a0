// The program's command line: options, scene files and exit codes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "tests/support/RunQuorvel.h"
#include "tests/support/TestFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

using Outcome = quorvel::testing::ProgramRun;

// Runs quorvel with `args` and a data folder of its own.
Outcome quorvel(const std::string& args) {
    namespace fs = std::filesystem;
    // A new folder per run keeps data saved by one run from influencing another.
    fs::path data = quorvel::testing::freshTestFolder("quorvel-cli");
    Outcome r = quorvel::testing::runQuorvel("--data-dir " + data.string() + " " + args);
    fs::remove_all(data);
    return r;
}

// The build has to define this macro as the folder of the test scenes.
const std::string kData = QUORVEL_TEST_DATA_DIR;

TEST(CommandLine, TheSceneFilesOfTheTestDataRunAndExitCleanly) {
    for (const char* f :
         {"SmallScene.json", "RenderLook.json", "HairLook.json", "HairStyleLook.json"}) {
        // The frame count makes the run end by itself, and the fixed seed makes a failure
        // repeatable.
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
    const std::filesystem::path shots = quorvel::testing::freshTestFolder("quorvel-shot");
    std::string out = (shots / "shot.png").string();
    Outcome r = quorvel("--scene " + kData + "/RenderLook.json --frames 30 --screenshot " + out);
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* img = IMG_Load(out.c_str());
    ASSERT_NE(img, nullptr);
    // Converted to four bytes per pixel, whatever format the picture was loaded in, so that a
    // pixel can be read as one uint32_t below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    EXPECT_EQ(rgba->w, 640);
    EXPECT_EQ(rgba->h, 960);
    std::set<uint32_t> colours;
    auto* px = static_cast<uint32_t*>(rgba->pixels);
    // Takes every third pixel both ways, 214 by 320 samples for the expected size. The pitch
    // counts bytes and may include padding, so dividing it by 4 gives the step from row to row in
    // pixels.
    for (int y = 0; y < rgba->h; y += 3)
        for (int x = 0; x < rgba->w; x += 3)
            colours.insert(px[y * (rgba->pitch / 4) + x]);
    SDL_FreeSurface(rgba);
    std::filesystem::remove(out);
    EXPECT_GT(colours.size(), 500u);  // a picture, not a cleared screen
}

// Runs quorvel in a window (no --headless) with `env` changed, and a data folder of its own.
Outcome windowed(const std::string& env, const std::string& args) {
    namespace fs = std::filesystem;
    fs::path data = quorvel::testing::freshTestFolder("quorvel-cli-w");
    // The order of the redirections matters: stderr is sent to the pipe first and stdout is
    // dropped afterwards; the other way round both would be dropped. `env` follows directly after
    // the first options of the env command, so it may hold further -u options as well as
    // assignments.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " + QUORVEL_BINARY +
                      " --data-dir " + data.string() + " " + args + " 2>&1 >/dev/null";
    Outcome r;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            r.err += buf;
        int st = ::pclose(p);
        // A run ended by a signal gives 128 plus the signal's number, for example 139 for signal
        // 11, so a crash cannot pass for status 2.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    fs::remove_all(data);
    return r;
}

TEST(CommandLine, BadInputGivesOneLineAndStatusTwo) {
    namespace fs = std::filesystem;
    // Nothing reads from this pipe, so a program that opened it to write the screenshot would
    // block. The case that uses it expects a refusal instead.
    const fs::path fifo = quorvel::testing::freshTestFolder("quorvel-fifo") / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The desktop's own folder, empty: no display server answers there.
    const fs::path xdg = quorvel::testing::freshTestFolder("quorvel-xdg");
    // A runtime folder is expected to belong to its user alone, so the others' permissions are
    // taken away.
    fs::permissions(xdg, fs::perms::owner_all);
    struct Case {
        std::string args;
        std::string mentions;
        std::string windowEnv = "";  // set: run in a window, with this environment
    };
    // The display cases ask for a hundred million frames, so a program that carried on without a
    // window would not slip through by finishing quickly. In "--scene --frames 1" the next option
    // stands where the value belongs and must not be taken as a scene name.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames", "--frames"},
        {"--frames -3", "--frames"},
        {"--frames 99999999999999999999", "--frames"},
        {"--seed 99999999999 --frames 1", "--seed"},
        {"--size 640x960junk --frames 1", "--size"},
        {"--scene NoSuchScene --frames 1", "NoSuchScene"},
        {"--scene " + kData + "/BadScene.json --frames 1",
         "BadScene.json: /objects/0/components/0/orthographicSize: expected a number"},
        {"--scene /nonexistent/x.json --frames 1", "/nonexistent/x.json"},
        {"--frames 0", "--frames needs a whole number of at least 1"},
        {"--visits 2 --frames 1", "add --autoplay"},
        {"--monkey --autoplay --frames 1", "choose one"},
        {"--screenshot " + fifo.string() + " --frames 1", "is not a regular file"},
        {"--scene --frames 1", "--scene needs a value: NAME|FILE (--frames is an option)"},
        {"--data-dir -h --frames 1", "(-h is an option)"},
        // No display at all: it says so, and does not run on without a window.
        {"--frames 100000000", "no display to open a window on", "SDL_VIDEODRIVER=offscreen"},
        {"--frames 100000000", "no display to open a window on", "SDL_VIDEODRIVER=dummy"},
        {"--monkey --frames 100000000", "no display to open a window on",
         "-u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + xdg.string()},
    };
    for (const Case& c : cases) {
        Outcome r = c.windowEnv.empty() ? quorvel(c.args) : windowed(c.windowEnv, c.args);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
        // Exactly one line break: an added usage text or a second message fails the case.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
    // Shows that the refused screenshot did not replace the pipe with a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));  // left as it was
    fs::remove_all(fifo.parent_path());
    fs::remove_all(xdg);
}

// Parsing in the process: every number is whole decimal text inside its range.
TEST(CommandLine, NumbersAreReadStrictlyWithinTheirRange) {
    using quorvel::CommandLine;
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    // The limits are tried on both sides: 4294967295 is the largest 32-bit seed and 4294967296 is
    // one too many, and sizes run from 64 to 8192, so 63 and 8193 fail. The width 4294967936 is
    // 2^32 + 640, which would turn into a valid 640 if it were cut to 32 bits before the range
    // check.
    const Case cases[] = {
        {{"--frames", "1"}, true},
        {{"--frames", "9223372036854775807"}, true},
        {{"--frames", "99999999999999999999"}, false},
        {{"--frames", "0"}, false},
        {{"--frames", "+5"}, false},
        {{"--frames", " 5"}, false},
        {{"--frames", "5 "}, false},
        {{"--frames", "0x10"}, false},
        {{"--frames", "1e3"}, false},
        {{"--frames", ""}, false},
        {{"--seed", "0"}, true},
        {{"--seed", "4294967295"}, true},
        {{"--seed", "4294967296"}, false},
        {{"--seed", "99999999999"}, false},
        {{"--seed", "-1"}, false},
        {{"--visits", "50"}, true},
        {{"--visits", "0"}, false},
        {{"--size", "64x8192"}, true},
        {{"--size", "640x960junk"}, false},
        {{"--size", "640x"}, false},
        {{"--size", "x960"}, false},
        {{"--size", "640X960"}, false},
        {{"--size", "640x960x2"}, false},
        {{"--size", "63x960"}, false},
        {{"--size", "640x8193"}, false},
        {{"--size", "4294967936x960"}, false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"quorvel", "--autoplay"};  // which --visits goes with
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // A new object per case, so that values parsed earlier cannot carry over.
        CommandLine cl;
        CommandLine::Parsed p = CommandLine::parse(int(argv.size()), argv.data(), cl);
        std::string what = std::string(c.args[0]) + " '" + c.args[1] + "'";
        EXPECT_EQ(p.outcome, c.ok ? CommandLine::Outcome::Run : CommandLine::Outcome::Error)
            << what << ": " << p.message;
    }
    // Being accepted is not enough: the largest values must also arrive in the fields unshortened.
    // The 7 passed to parse is the number of entries here.
    const char* argv[] = {"quorvel", "--frames", "9223372036854775807", "--seed", "4294967295",
                          "--size",  "64x8192"};
    CommandLine cl;
    ASSERT_EQ(CommandLine::parse(7, argv, cl).outcome, CommandLine::Outcome::Run);
    EXPECT_EQ(cl.frames, 9223372036854775807L);
    EXPECT_EQ(cl.seed, 4294967295u);
    EXPECT_EQ(cl.width, 64);
    EXPECT_EQ(cl.height, 8192);
}

TEST(CommandLine, EveryStartDrawsItsOwnSeedUnlessOneIsGiven) {
    // Cuts the seed out of the verbose output: the text after the 6 characters of "seed: " up to
    // the end of that line. "none" stands for output without such a line, which the test rules out
    // separately.
    auto seedOf = [](const std::string& args) {
        Outcome r = quorvel("--scene TitleScene --frames 2 --verbose " + args);
        EXPECT_EQ(r.status, 0) << r.err;
        size_t at = r.err.find("seed: ");
        return at == std::string::npos ? std::string("none")
                                       : r.err.substr(at + 6, r.err.find('\n', at) - at - 6);
    };
    std::set<std::string> drawn;
    for (int i = 0; i < 3; ++i)
        drawn.insert(seedOf(""));
    EXPECT_FALSE(drawn.count("none"));
    // Asks for two different seeds among three starts, not three, so that a chance match of two
    // does not fail the test.
    EXPECT_GT(drawn.size(), 1u);
    EXPECT_EQ(seedOf("--seed 7"), "7");
    // Zero has to count as a given seed and not as a sign that none was set.
    EXPECT_EQ(seedOf("--seed 0"), "0");
}

TEST(CommandLine, HelpListsEveryOptionAndExitsZero) {
    // The last entry checks that help still wins when it comes after another option.
    for (const char* flag : {"--help", "-h", "--frames 5 --help"}) {
        Outcome r = quorvel::testing::runQuorvel(flag, /*keepStdout=*/true);
        EXPECT_EQ(r.status, 0) << flag;
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a test for how the text begins.
        EXPECT_EQ(r.err.rfind("usage: quorvel", 0), 0u) << r.err;
        // Goes through the program's own option table, so a new option without a help entry fails
        // here. The two leading spaces match the indented entry, not a mention inside a sentence.
        for (const auto& o : quorvel::CommandLine::options())
            EXPECT_NE(r.err.find(std::string("  ") + o.name), std::string::npos)
                << o.name << " missing from:\n"
                << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos);
        for (const char* key : {"F11", "Escape"})
            EXPECT_NE(r.err.find(std::string("  ") + key + " "), std::string::npos)
                << key << " missing from:\n"
                << r.err;
    }
}

}  // namespace
