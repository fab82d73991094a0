// The platform services: the recording platform's answers and records, the desktop gallery on
// disk, and the checks every platform makes on links and names.
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ScreenCapture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/services/DesktopPlatform.h"
#include "engine/services/RecordingPlatform.h"
#include "tests/support/GameFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// Starts a headless game with its data under root/data and leaves the choice of platform to each
// test. Save answers come through callbacks that run when the platform delivers, so a test has to
// step the host, or call deliver on a platform that is not installed, before it reads one.
class PlatformTest : public quorvel::testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerEngineTypes(registry);
        HeadlessHost::Config c;
        c.dataDir = (root / "data").string();
        startHost(c);
    }
    // Tests set answers and read records on the returned object, while requests go through
    // Platform::current(), which is the same object. Call it once per test: a platform installed
    // again replaces the first.
    RecordingPlatform& recording() {
        installPlatform(engine(), true);
        return *RecordingPlatform::current();
    }
    static std::vector<uint8_t> smallPng() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 80, 40, 255));
        std::vector<uint8_t> png = ScreenCapture::encodePng(s);
        SDL_FreeSurface(s);
        return png;
    }
    // Saves and runs frames until the answer is back.
    GallerySaveResult saveAndWait(Platform& p, std::vector<uint8_t> png, const std::string& album,
                                  const std::string& name) {
        // Stays empty until the callback runs, which tells a missing answer from one that reports
        // a failure.
        std::optional<GallerySaveResult> got;
        p.saveImageToGallery(std::move(png), album, name,
                             [&](const GallerySaveResult& r) { got = r; });
        // Ends as soon as the answer is in. The limit of 500 rounds, at least a second of
        // sleeping, turns a lost answer into a failed check instead of a hang.
        for (int i = 0; i < 500 && !got; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            host->step();
            // Stepping the host delivers just the installed platform; some callers pass one that
            // was never installed, so it is delivered here by hand.
            p.deliver();
        }
        EXPECT_TRUE(got) << "no answer for " << name;
        // On a timeout the check above has already failed; the default result lets the caller go
        // on without reading an empty optional.
        return got.value_or(GallerySaveResult{});
    }
    static std::vector<std::string> filesIn(const fs::path& dir) {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code, a folder that does not exist gives an empty list instead of an
        // exception.
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            names.push_back(it->path().filename().string());
        // Directory order is unspecified; sorting lets tests compare against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// The permission comes back twice: as the return value at once, and through the callback in the
// next step. The callback must not run inside the call itself.
TEST_F(PlatformTest, GallerySaveAnswersTheChosenPermissionNowAndAgainAtTheEndOfTheFrame) {
    RecordingPlatform& p = recording();
    for (GalleryPermission chosen :
         {GalleryPermission::Granted, GalleryPermission::Denied, GalleryPermission::ShouldAsk}) {
        p.permission = chosen;
        std::vector<GalleryPermission> answers;
        GalleryPermission now = Platform::current().saveImageToGallery(
            {1, 2, 3}, "Album", "Shot.png",
            [&](const GallerySaveResult& r) { answers.push_back(r.permission); });
        EXPECT_EQ(now, chosen);
        EXPECT_TRUE(answers.empty()) << "answers wait for the main thread's frame end";
        host->step();
        // Comparing the whole vector also checks the count: a second callback for the same save
        // would fail.
        EXPECT_EQ(answers, std::vector<GalleryPermission>{chosen}) << toString(chosen);
    }
    // Denied and ShouldAsk requests are recorded too, so a test can see what was asked for even
    // when the answer was no.
    ASSERT_EQ(p.gallerySaves.size(), 3u);
    EXPECT_EQ(p.gallerySaves[0].png, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(p.gallerySaves[0].album, "Album");
    EXPECT_EQ(p.gallerySaves[0].fileName, "Shot.png");
    EXPECT_EQ(p.gallerySaves[2].answer, GalleryPermission::ShouldAsk);
}

TEST_F(PlatformTest, RecordingKeepsSharesQuitsAndSettingsPages) {
    RecordingPlatform& p = recording();
    EXPECT_TRUE(Platform::current().shareFile("/tmp/a.png", "", ""));
    // Makes the call answer false, yet the request is still recorded, hence two shares below.
    p.shareStarts = false;
    EXPECT_FALSE(Platform::current().shareFile("/tmp/b.png", "subject", "text"));
    ASSERT_EQ(p.shares.size(), 2u);
    EXPECT_EQ(p.shares[1].path, "/tmp/b.png");
    EXPECT_EQ(p.shares[1].subject, "subject");
    EXPECT_EQ(p.shares[1].text, "text");

    EXPECT_TRUE(Platform::current().canOpenSettings());
    Platform::current().openSettings();
    p.settingsAvailable = false;
    EXPECT_FALSE(Platform::current().canOpenSettings());
    Platform::current().openSettings();
    // The second openSettings came while settings were unavailable and is not counted, so the
    // count stays at 1.
    EXPECT_EQ(p.settingsOpened, 1);

    p.languageAnswer = "th";
    EXPECT_EQ(Platform::current().systemLanguage(), "th");

    EXPECT_FALSE(engine().quitRequested());
    Platform::current().quit();
    EXPECT_EQ(p.quitRequests, 1);
    // Quitting on the recording platform is more than a record: the request reaches the engine.
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(PlatformTest, OnlyHttpAndHttpsLinksAreOpened) {
    RecordingPlatform& p = recording();
    // Covers other schemes, missing hosts, spaces and control characters, and ports that are
    // empty, not numeric or above 65535. A leading dash could be read as an option by the program
    // that opens the link. The NUL case passes its length, 20 characters plus 2, because a plain
    // literal would end at the NUL and leave a valid link. In the last one, a reader that takes a
    // backslash for a slash would see another host.
    const std::vector<std::string> refused = {"",
                                              "ftp://example.org/file",
                                              "file:///etc/passwd",
                                              "javascript:alert(1)",
                                              "mailto:someone@example.org",
                                              "-https://example.org",
                                              "https://",
                                              "https:///path",
                                              "http:example.org",
                                              "https://exa mple.org",
                                              "https://example.org/\n--new-window",
                                              "https://example.org/\x7f",
                                              std::string("https://example.org/\0x", 22),
                                              "https://:443/x",
                                              "https://user@/x",
                                              "https://[]/x",
                                              "https://example.org:/x",
                                              "https://example.org:44a/x",
                                              "https://example.org:99999/x",
                                              "https://evil.test\\@example.org/"};
    for (const std::string& url : refused)
        EXPECT_FALSE(Platform::current().openURL(url)) << url;
    // Refusal comes before recording, so a refused link leaves no trace here.
    EXPECT_TRUE(p.openedURLs.empty());

    // Accepted links are kept letter for letter: the scheme matches in any case but is not
    // rewritten, and a bracketed IPv6 host may carry a port and a query without a path.
    EXPECT_TRUE(Platform::current().openURL("https://example.org/app?id=3&ref=title"));
    EXPECT_TRUE(Platform::current().openURL("HTTP://Example.org"));
    EXPECT_TRUE(Platform::current().openURL("https://[::1]:8443?q"));
    EXPECT_EQ(p.openedURLs,
              (std::vector<std::string>{"https://example.org/app?id=3&ref=title",
                                        "HTTP://Example.org", "https://[::1]:8443?q"}));
}

TEST_F(PlatformTest, NamesAreCutDownToOnePlainName) {
    struct Case {
        const char* given;
        const char* safe;
    };
    // Separators and control characters become underscores and leading dots go. "../escape.png"
    // turns into ".._escape.png" and then "_escape.png"; ".." loses everything, and an empty
    // result becomes "_", so there is always a name to use.
    for (Case c :
         {Case{"Screenshot_20240131-142501_Quorvel.png", "Screenshot_20240131-142501_Quorvel.png"},
          Case{"../escape.png", "_escape.png"}, Case{"..", "_"}, Case{"", "_"},
          Case{"a/b\\c", "a_b_c"}, Case{".hidden", "hidden"}, Case{"line\nbreak", "line_break"}})
        EXPECT_EQ(Platform::safeName(c.given), c.safe) << c.given;
}

TEST_F(PlatformTest, DesktopGalleryWritesThePngIntoTheAlbumUnderTheDataFolder) {
    Platform& p = installPlatform(engine(), false, true);
    ASSERT_EQ(&Platform::current(), &p);
    std::vector<uint8_t> png = smallPng();
    ASSERT_FALSE(png.empty());

    GallerySaveResult r = saveAndWait(p, png, "GlimmoraScreenshots", "Shot_1.png");
    EXPECT_EQ(r.permission, GalleryPermission::Granted);
    EXPECT_TRUE(r.saved) << r.error;
    fs::path file = root / "data" / "Gallery" / "GlimmoraScreenshots" / "Shot_1.png";
    EXPECT_EQ(r.path, file.string());
    ASSERT_TRUE(fs::is_regular_file(file));
    std::string bytes = read(file);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Decoding the file back shows that the picture arrived complete, which the signature alone
    // cannot.
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 6);
    EXPECT_EQ(back->h, 4);
    SDL_FreeSurface(back);
    // Written whole: no temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator{}),
              1);
}

// Both names try to climb. "../../Outside" becomes ".._.._Outside" with its slashes replaced, then
// "_.._Outside" without the leading dots; the dots left inside are harmless, as no separator
// stands beside them.
TEST_F(PlatformTest, DesktopGallerySaveCannotLeaveTheAlbumFolder) {
    auto& p = static_cast<DesktopPlatform&>(installPlatform(engine(), false, true));
    fs::path gallery = root / "data" / "Gallery";
    EXPECT_TRUE(saveAndWait(p, smallPng(), "../../Outside", "../../../escape.png").saved);

    std::vector<fs::path> files;
    // Walks the whole test root, not just the gallery: a file that landed elsewhere under it shows
    // up with the wrong path, and one that climbed above it leaves the count at 0.
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(fs::weakly_canonical(e.path()));
    ASSERT_EQ(files.size(), 1u);
    fs::path expected = fs::weakly_canonical(gallery / "_.._Outside" / "_.._.._escape.png");
    EXPECT_EQ(files[0], expected);
    EXPECT_EQ(p.galleryPath("../../Outside", "../../../escape.png"),
              (gallery / "_.._Outside" / "_.._.._escape.png").string());
}

// Two photos in the same second get the same name from the game: the album keeps both, and a
// file already there is never replaced, however many saves race for the name.
TEST_F(PlatformTest, DesktopGalleryNeverReplacesAPhotoAndNumbersTheLaterOnes) {
    Platform& p = installPlatform(engine(), false, true);
    fs::path album = root / "data" / "Gallery" / "Album";
    fs::create_directories(album);
    // Shares its beginning with the photo's name but is a different file: it must neither count as
    // a taken name nor be touched.
    std::ofstream(album / "Shot.png.keep", std::ios::binary) << "unrelated";
    // The bodies are the single letters a, b and c, so the files read below show which save got
    // which name: the first the plain one, the later two _1 and _2.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(saveAndWait(p, {uint8_t('a' + i)}, "Album", "Shot.png").saved);
    EXPECT_EQ(filesIn(album),
              (std::vector<std::string>{"Shot.png", "Shot.png.keep", "Shot_1.png", "Shot_2.png"}));
    EXPECT_EQ(read(album / "Shot.png"), "a");
    EXPECT_EQ(read(album / "Shot_1.png"), "b");
    EXPECT_EQ(read(album / "Shot_2.png"), "c");

    // Writers on several threads at once (two games running): every photo lands once.
    std::vector<std::thread> writers;
    // Four threads raise this count, so it is atomic.
    std::atomic<int> written{0};
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                std::string body = std::to_string(t) + "-" + std::to_string(i);
                // All 40 calls ask for the same name with a different body, from "0-0" to "3-9".
                // Had one replaced another, fewer than 40 distinct bodies would be found
                // afterwards.
                storage::Written f = storage::addFile((root / "race").string(), "Same.png", body);
                if (f.ok) ++written;
            }
        });
    // The count and the folder are read only after every writer has ended.
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(written.load(), 40);
    std::set<std::string> bodies;
    for (const std::string& n : filesIn(root / "race"))
        bodies.insert(read(root / "race" / n));
    EXPECT_EQ(bodies.size(), 40u);
    // The number goes before the ending, so a numbered photo keeps its .png.
    EXPECT_EQ(storage::numberedName("Screenshot_20240131-142501_Quorvel.png", 2),
              "Screenshot_20240131-142501_Quorvel_2.png");
}

// A gallery that cannot take the photo says so, once, and keeps what it already held whole.
TEST_F(PlatformTest, DesktopGalleryReportsAFailedWriteAndLeavesNoHalfFile) {
    struct Case {
        const char* what;
        bool albumIsAFile;
        bool diskFills;
    };
    for (const Case& c : {Case{"a file where the album folder should be", true, false},
                          Case{"a disk that fills up during the write", false, true}}) {
        SCOPED_TRACE(c.what);
        // Each case gets a data folder of its own, named after its description, so the first
        // cannot disturb the second.
        fs::path data = root / c.what;
        fs::path album = data / "Gallery" / "Album";
        DesktopPlatform::Config config;
        config.galleryInDataDir = true;
        // A gibibyte to begin with, so the first photo of the full-disk case fits. The room
        // function refers to this variable, which lets the test shrink the disk later on.
        size_t room = 1u << 30;
        // Takes what fits, then answers what a full disk answers.
        config.room = [&room](size_t n) {
            // With 40 bytes left, a request for 100 is answered with 40 and the next one with 0: a
            // short write first, then none.
            size_t fits = std::min(n, room);
            room -= fits;
            return fits;
        };
        auto desktop = std::make_unique<DesktopPlatform>(&engine(), data.string(), config);
        std::vector<uint8_t> png = smallPng();
        std::string kept;
        if (c.albumIsAFile) {
            fs::create_directories(album.parent_path());
            // A plain file at the album's path means the folder cannot be created, so the save
            // fails before any photo is written.
            std::ofstream(album, std::ios::binary) << "not a folder";
            kept = "not a folder";
        } else {
            ASSERT_TRUE(saveAndWait(*desktop, png, "Album", "First.png").saved);
            kept = read(album / "First.png");
            // Half the picture fits, so the write starts and then fails in the middle, which is
            // when a partial file could be left behind.
            room = png.size() / 2;
        }
        std::vector<std::string> errors, infos;
        // Set after the first photo is saved, so only the failing save's lines are collected.
        log::setSink([&](const std::string& level, const std::string& line) {
            (level == "error" ? errors : infos).push_back(line);
        });
        GallerySaveResult r = saveAndWait(*desktop, png, "Album", "Second.png");
        // The sink refers to the local vectors, so it is taken down before they go out of scope.
        log::setSink(nullptr);
        // Permission and outcome are separate: a full disk leaves the permission Granted, and the
        // failure is told by saved and error.
        EXPECT_EQ(r.permission, GalleryPermission::Granted);
        EXPECT_FALSE(r.saved);
        EXPECT_FALSE(r.error.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Second.png: cannot save the photo: " + r.error),
                  std::string::npos)
            << errors[0];
        for (const std::string& line : infos)
            EXPECT_EQ(line.find("saved to the gallery"), std::string::npos) << line;
        if (c.albumIsAFile) {
            EXPECT_EQ(read(album), kept);
        } else {
            // Neither Second.png nor a temporary file may remain, and the check below shows the
            // earlier photo unchanged.
            EXPECT_EQ(filesIn(album), std::vector<std::string>{"First.png"});
            EXPECT_EQ(read(album / "First.png"), kept);
        }
    }
}

// However slow the disk, a headless run hears about a save at the end of the frame that asked
// for it, so a run plays the same on a loaded machine as on an idle one; a window does not wait.
TEST_F(PlatformTest, AHeadlessRunsSaveIsAnsweredInTheFrameThatAskedForIt) {
    for (bool inTheirFrame : {true, false}) {
        SCOPED_TRACE(inTheirFrame ? "headless" : "window");
        DesktopPlatform::Config config;
        config.galleryInDataDir = true;
        config.answerSavesInTheirFrame = inTheirFrame;
        // The writer calls this while it saves, so the pause makes the write outlast an ordinary
        // frame by far.
        config.room = [](size_t n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a loaded machine
            return n;
        };
        auto desktop = std::make_shared<DesktopPlatform>(
            &engine(), (root / (inTheirFrame ? "a" : "b")).string(), config);
        installPlatform(engine(), desktop);
        bool answered = false;
        Platform::current().saveImageToGallery(smallPng(), "Album", "Shot.png",
                                               [&](const GallerySaveResult&) { answered = true; });
        // With answerSavesInTheirFrame on, this one step waits for the slow write and delivers its
        // answer; with it off, the step returns first and the answer is still out.
        host->step();
        EXPECT_EQ(answered, inTheirFrame);
        // For the window case, whose answer comes some frames later. The platform is installed, so
        // stepping the host is enough to deliver it.
        for (int i = 0; i < 500 && !answered; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            host->step();
        }
        EXPECT_TRUE(answered);
    }
}

TEST_F(PlatformTest, APlatformInstalledAgainReplacesTheFirstAndOnlyItIsDelivered) {
    auto first = std::make_shared<RecordingPlatform>(&engine(), "");
    auto second = std::make_shared<RecordingPlatform>(&engine(), "");
    installPlatform(engine(), first);
    installPlatform(engine(), second);
    EXPECT_EQ(&Platform::current(), second.get());
    int firstCalls = 0, secondCalls = 0;
    // post only queues the call; it runs when its platform is delivered, so the next step shows
    // which of the two the engine still serves.
    first->post([&] { ++firstCalls; });
    second->post([&] { ++secondCalls; });
    host->step();
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(firstCalls, 0) << "the replaced platform is still delivered every frame";
    // One owner left means the test's own pointer: neither the engine nor the current-platform
    // slot holds on to the replaced one.
    EXPECT_EQ(first.use_count(), 1) << "the game still holds the replaced platform";
}

TEST_F(PlatformTest, CacheFolderLiesInTheDataFolderAndFilesAreReplacedWhole) {
    Platform& p = installPlatform(engine(), true);
    fs::path cache = p.temporaryCachePath();
    EXPECT_EQ(cache, root / "data" / "cache");
    // The folder exists once its path has been given out, so callers can write there straight
    // away.
    EXPECT_TRUE(fs::is_directory(cache));
    fs::path file = cache / "GlimmoraTempImage.png";
    ASSERT_TRUE(p.writeFile(file.string(), {'o', 'l', 'd', '!', '!'}));
    // The new content is shorter on purpose: written over the old bytes in place, the file would
    // read "new!!".
    ASSERT_TRUE(p.writeFile(file.string(), {'n', 'e', 'w'}));
    EXPECT_EQ(read(file), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator{}), 1);
    // The parent in this path is a regular file, so no folder can be made there and the write
    // answers false.
    EXPECT_FALSE(
        p.writeFile((root / "data" / "cache" / "GlimmoraTempImage.png" / "x").string(), {'x'}));
}

// The desktop hands links and files to its opener as one argument each: nothing a shell would
// read in them takes effect.
TEST_F(PlatformTest, DesktopOpenerGetsTheLinkOrFileAsASingleArgument) {
    fs::create_directories(root);
    fs::path out = root / "opener-args.txt";
    fs::path opener = root / "fake-opener";
    {
        std::ofstream s(opener);
        s << "#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > '" << out.string()
          << ".tmp' && mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    DesktopPlatform::Config config;
    config.opener = opener.string();
    config.galleryInDataDir = true;
    DesktopPlatform p(&engine(), (root / "data").string(), config);

    // Waits up to about two seconds, then removes the file, so the next call waits for fresh
    // output and does not read the previous one. On a timeout it returns an empty string and the
    // comparison fails.
    auto waitForOutput = [&] {
        for (int i = 0; i < 200 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string s = read(out);
        fs::remove(out);
        return s;
    };
    // Full of characters a shell would act on: a separator, substitutions, a quote, a pipe and a
    // redirection. The opener must report one argument, equal to the link.
    const std::string url = "https://example.org/a;b&c=$(id)`id`'q'|y>z";
    ASSERT_TRUE(p.openURL(url));
    EXPECT_EQ(waitForOutput(), "1\n" + url + "\n");

    // The space would split the path in two, and $(id) would be replaced, if a shell read it.
    fs::path shot = root / "data" / "cache" / "Shot $(id).png";
    ASSERT_TRUE(p.writeFile(shot.string(), {'p'}));
    ASSERT_TRUE(p.shareFile(shot.string(), "", ""));
    EXPECT_EQ(waitForOutput(), "1\n" + shot.string() + "\n");

    EXPECT_FALSE(p.shareFile((root / "missing.png").string(), "", ""));
    EXPECT_FALSE(p.openURL("file:///etc/passwd"));
    // Finished openers are collected in deliver, and this platform is not installed, so the test
    // calls it by hand until none is running.
    for (int i = 0; i < 200 && p.runningPrograms() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        p.deliver();
    }
    EXPECT_EQ(p.runningPrograms(), 0u) << "finished openers are collected";
}

// Share must show something when the opener is missing or gives up at once: the start failure
// comes from the exec itself (no shell in between to hide it), the give-up from its exit status.
TEST_F(PlatformTest, DesktopShareReportsAnOpenerThatCannotStartOrGivesUp) {
    fs::create_directories(root);
    auto script = [&](const std::string& name, const std::string& body) {
        fs::path f = root / name;
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before anything runs it.
        std::ofstream(f) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(f, fs::perms::owner_all);
        return f.string();
    };
    // starts is what shareFile should return; failsLater is whether its failure callback should
    // run afterwards.
    struct Case {
        std::string opener;
        bool starts;
        bool failsLater;
    };
    // The first is a path that does not exist, the second a bare name to look up on the path, the
    // third a file without execute permission. The scripts both start, and only their exit status
    // tells them apart.
    const Case cases[] = {
        {(root / "no-such-opener").string(), false, false},
        {"quorvel-no-opener-on-the-path", false, false},
        {(root / "share.png").string(), false, false},  // not a program
        {script("gives-up", "exit 3"), true, true},
        {script("opens", "exit 0"), true, false},
    };
    fs::path shot = root / "share.png";
    // Serves twice: it is the file being shared and, in the third case, the opener that is not a
    // program. It has to exist before the loop.
    std::ofstream(shot) << "p";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        DesktopPlatform::Config config;
        config.opener = c.opener;
        DesktopPlatform p(&engine(), (root / "data").string(), config);
        int failures = 0, errors = 0;
        log::setSink(
            [&](const std::string& level, const std::string&) { errors += level == "error"; });
        bool started = p.shareFile(shot.string(), "", "", [&] { ++failures; });
        // Gives the opener time to end, for up to 300 rounds; one that never started leaves
        // nothing running and the loop is skipped.
        for (int i = 0; i < 300 && p.runningPrograms() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            p.deliver();
        }
        p.deliver();  // the give-up is delivered a frame after it is seen
        log::setSink(nullptr);
        EXPECT_EQ(started, c.starts);
        // A failed start is told by the return value alone. The callback is for an opener that
        // started and then gave up, so a failure never reaches the caller twice.
        EXPECT_EQ(failures, c.failsLater ? 1 : 0);
        // The three that cannot start and the one that exits with 3 log one error each; the one
        // that exits with 0 logs none.
        EXPECT_EQ(errors, c.starts && !c.failsLater ? 0 : 1) << "one log line per failure";
    }
}

TEST_F(PlatformTest, WithoutAnInstalledPlatformRequestsGoNowhere) {
    RecordingPlatform* standIn = RecordingPlatform::current();
    ASSERT_NE(standIn, nullptr);
    // Cleared before use so that the count of 1 holds whatever was recorded earlier, and again at
    // the end to leave nothing for later tests.
    standIn->clear();
    EXPECT_TRUE(Platform::current().openURL("https://example.org"));
    EXPECT_EQ(standIn->openedURLs.size(), 1u);
    standIn->clear();
}

}  // namespace
