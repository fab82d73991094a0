// Pictures prepared once for a screen size are read back from the cache folder by later runs:
// exactly as they were made, never a broken, foreign or outdated copy, one copy per size, and
// written so that a failed write leaves the last good copy.
#include "engine/resources/PictureCache.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

SDL_Surface* rgba(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeBytes(const fs::path& p, const std::string& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << b;
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                        static_cast<char*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0)
            return false;
    return true;
}

struct PictureCacheTest : ::testing::Test {
    fs::path root, cacheDir;
    void SetUp() override {
        root = quorvel::testing::freshTestFolder("quorvel-pcache");
        cacheDir = root / "cache";
        fs::create_directories(root / "art/Pics");
        writePng(7);
        std::ofstream(root / "art/Pics/Badge.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='60'>"
               "<rect x='10' y='10' width='60' height='40' fill='#3080f0'/>"
               "<circle cx='95' cy='30' r='20' fill='#f0a020' fill-opacity='0.5'/></svg>";
    }
    void TearDown() override { fs::remove_all(root); }

    // 240 x 120: flat red on the left, clear on the right, a band of noise across the middle
    // (so the runs are long, short and absent), seeded so a new picture differs.
    void writePng(unsigned seed) {
        SDL_Surface* s = rgba(240, 120);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 240; ++x) {
                auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                seed = seed * 1103515245u + 12345u;
                if (y >= 50 && y < 70) {
                    p[0] = Uint8(seed >> 8), p[1] = Uint8(seed >> 16), p[2] = Uint8(seed >> 24);
                    p[3] = Uint8(seed >> 4);
                } else if (x < 120) {
                    p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
                } else {
                    p[0] = p[1] = p[2] = p[3] = 0;
                }
            }
        IMG_SavePNG(s, (root / "art/Pics/Half.png").c_str());
        SDL_FreeSurface(s);
    }

    // A fresh program: its own resources over the same art and cache folder.
    std::unique_ptr<Resources> program(float scale, bool decodeOnLoad = true,
                                       PictureCache::Limits limits = {}) {
        auto r = std::make_unique<Resources>(std::vector<std::string>{(root / "art").string()});
        r->setRasterScale(scale);
        r->setRasterOnLoad(decodeOnLoad);
        r->setPictureCacheFolder(cacheDir.string(), limits);
        return r;
    }
    // The pixels the picture has when nothing is cached.
    SDL_Surface* uncached(const std::string& path, float scale) {
        Resources r({(root / "art").string()});
        r.setRasterScale(scale);
        SpritePtr s = r.sprite(path);
        SDL_Surface* px = s ? s->surface() : nullptr;
        return px ? SDL_DuplicateSurface(px) : nullptr;
    }
    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(cacheDir, ec))
            if (e.is_regular_file()) out.push_back(e.path());
        return out;
    }
    // Whether the file for the picture is a good copy of its source now.
    bool goodCopy(const std::string& path, const std::string& ext, int w, int h) {
        PictureCache c(cacheDir.string());
        PictureCache::Stamp st;
        PictureCache::Facts f;
        if (!PictureCache::stampOf((root / "art" / (path + ext)).string(), st)) return false;
        SDL_Surface* s = c.read(c.fileFor(path, w, h), st, w, h, f);
        if (s) SDL_FreeSurface(s);
        return s != nullptr;
    }
};

TEST_F(PictureCacheTest, ALaterRunReadsBackExactlyWhatTheFirstPrepared) {
    for (const char* path : {"Pics/Half", "Pics/Badge"}) {
        SCOPED_TRACE(path);
        SDL_Surface* want = uncached(path, 0.5f);
        ASSERT_NE(want, nullptr);
        Sprite::Bounds wantBounds;
        wantBounds = program(0.5f)->sprite(path)->visibleBounds();
        const bool png = std::string(path) == "Pics/Half";
        const std::string ext = png ? ".png" : ".svg";
        ASSERT_TRUE(goodCopy(path, ext, want->w, want->h));
        // The picture is garbled past what says its size, keeping its length and time: it
        // would not decode, so what shows can only come from the cache.
        fs::path src = root / "art" / (std::string(path) + ext);
        const std::string keep = bytesOf(src);
        const fs::file_time_type when = fs::last_write_time(src);
        const size_t head = png ? 24 : keep.find('>') + 1;
        writeBytes(src, keep.substr(0, head) + std::string(keep.size() - head, 'x'));
        fs::last_write_time(src, when);
        auto second = program(0.5f);
        SpritePtr s = second->sprite(path);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(samePixels(s->surface(), want));
        EXPECT_FALSE(s->placeholder);
        EXPECT_FLOAT_EQ(s->visibleBounds().x1, wantBounds.x1);
        EXPECT_FLOAT_EQ(s->visibleBounds().y0, wantBounds.y0);
        writeBytes(src, keep);
        SDL_FreeSurface(want);
    }
}

TEST_F(PictureCacheTest, ABadCopyIsMadeAgainFromThePicture) {
    SDL_Surface* want = uncached("Pics/Half", 0.5f);
    ASSERT_NE(want, nullptr);
    const fs::path src = root / "art/Pics/Half.png";
    const fs::file_time_type when = fs::last_write_time(src);
    program(0.5f)->sprite("Pics/Half");
    ASSERT_EQ(cacheFiles().size(), 1u);
    const fs::path file = cacheFiles()[0];
    const std::string good = bytesOf(file);
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"cut short", [&] { writeBytes(file, good.substr(0, good.size() / 2)); }},
        {"only part of the header", [&] { writeBytes(file, good.substr(0, 20)); }},
        {"empty", [&] { writeBytes(file, ""); }},
        {"a foreign file", [&] { writeBytes(file, std::string(good.size(), '\x5a')); }},
        {"a damaged header",
         [&] {
             std::string b = good;
             b[8] ^= 0x01;  // the width, one pixel off
             writeBytes(file, b);
         }},
        {"runs that make too many pixels",
         [&] {
             std::string b = good;
             uint32_t token;
             std::memcpy(&token, &b[64], 4);
             token += 7;
             std::memcpy(&b[64], &token, 4);
             writeBytes(file, b);
         }},
        {"a longer tail", [&] { writeBytes(file, good + std::string(64, '\0')); }},
        {"made from an older picture", [&] { writePng(99); }},
        {"a folder in its place",
         [&] {
             fs::remove(file);
             fs::create_directories(file / "inside");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, good);
        writePng(7);
        fs::last_write_time(src, when);
        ASSERT_TRUE(goodCopy("Pics/Half", ".png", 120, 60));
        c.spoil();
        EXPECT_FALSE(goodCopy("Pics/Half", ".png", 120, 60)) << "taken for a good copy";
        SDL_Surface* expect = uncached("Pics/Half", 0.5f);
        auto r = program(0.5f);
        SpritePtr s = r->sprite("Pics/Half");
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(samePixels(s->surface(), expect));
        EXPECT_FALSE(s->placeholder);
        if (fs::is_directory(file)) {
            fs::remove_all(file);
        } else {
            EXPECT_TRUE(goodCopy("Pics/Half", ".png", 120, 60)) << "made again";
        }
        SDL_FreeSurface(expect);
    }
    SDL_FreeSurface(want);
}

TEST_F(PictureCacheTest, EachScreenSizeKeepsACopyAtItsOwnSize) {
    program(0.5f)->sprite("Pics/Badge");
    program(1.0f)->sprite("Pics/Badge");
    program(1.0f)->sprite("Pics/Half");
    EXPECT_TRUE(goodCopy("Pics/Badge", ".svg", 60, 30));
    EXPECT_TRUE(goodCopy("Pics/Badge", ".svg", 120, 60));
    // A PNG drawn at its own size is read from itself: a copy would only take more disk.
    EXPECT_FALSE(goodCopy("Pics/Half", ".png", 240, 120));
    // The large screen reads its own sharp copy, not the small one scaled up.
    SDL_Surface* want = uncached("Pics/Badge", 1.0f);
    EXPECT_TRUE(samePixels(program(1.0f)->sprite("Pics/Badge")->surface(), want));
    SDL_FreeSurface(want);
}

TEST_F(PictureCacheTest, ARunThatNeverDrawsMeasuresFromTheCopyWithoutDecoding) {
    Sprite::Bounds want;
    want = program(0.5f)->sprite("Pics/Half")->visibleBounds();
    auto undrawn = program(0.5f, false);
    SpritePtr s = undrawn->sprite("Pics/Half");
    ASSERT_NE(s, nullptr);
    Sprite::Bounds got = s->visibleBounds();
    EXPECT_FLOAT_EQ(got.x1, want.x1);
    EXPECT_FLOAT_EQ(got.y1, want.y1);
    EXPECT_FALSE(s->opaque());
    EXPECT_FALSE(s->rasterised());
    EXPECT_FALSE(s->holdsPixels());
}

TEST_F(PictureCacheTest, AWriteThatFailsLeavesTheLastGoodCopyAndNoLeftovers) {
    program(0.5f)->sprite("Pics/Half");
    ASSERT_EQ(cacheFiles().size(), 1u);
    const fs::path file = cacheFiles()[0];
    const std::string good = bytesOf(file);
    // A new picture whose copy cannot be written in full: the disk fills half way.
    writePng(3);
    SDL_Surface* want = uncached("Pics/Half", 0.5f);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = good.size() / 2;
    setrlimit(RLIMIT_FSIZE, &tight);
    SDL_Surface* got = nullptr;
    {
        SpritePtr s = program(0.5f)->sprite("Pics/Half");
        got = s && s->surface() ? SDL_DuplicateSurface(s->surface()) : nullptr;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(samePixels(got, want)) << "the game goes on with the picture it decoded";
    EXPECT_EQ(bytesOf(file), good);
    EXPECT_EQ(cacheFiles().size(), 1u) << "no temporary file is left behind";
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
}

// The cache is worth less than the settings and the photos: it stays within its limit, leaves
// the disk room for them, trims a folder a start finds too full (oldest first) and removes the
// temporary files of writes that were cut short.
TEST_F(PictureCacheTest, TheFolderIsBoundedAndLeavesRoomForWhatMatters) {
    program(0.5f)->sprite("Pics/Half");
    ASSERT_EQ(cacheFiles().size(), 1u);
    const uint64_t one = fs::file_size(cacheFiles()[0]);
    struct Case {
        const char* what;
        PictureCache::Limits limits;
        std::vector<std::string> kept;  // of the two pictures, the ones with a copy
    };
    const Case cases[] = {
        {"room for both", {one * 100, 0}, {"Pics/Badge", "Pics/Half"}},
        {"room for one", {one, 0}, {"Pics/Half"}},
        {"a disk nearly full", {one * 100, ~uint64_t(0) / 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cacheDir);
        auto run = program(0.5f, true, c.limits);
        for (const char* path : {"Pics/Half", "Pics/Badge"}) {
            SpritePtr s = run->sprite(path);
            ASSERT_TRUE(s && s->surface()) << "the game goes on without a copy";
        }
        std::vector<std::string> kept;
        if (goodCopy("Pics/Badge", ".svg", 60, 30)) kept.push_back("Pics/Badge");
        if (goodCopy("Pics/Half", ".png", 120, 60)) kept.push_back("Pics/Half");
        EXPECT_EQ(kept, c.kept);
        uint64_t total = 0;
        for (const fs::path& f : cacheFiles())
            total += fs::file_size(f);
        EXPECT_LE(total, c.limits.mostBytes);
        EXPECT_EQ(run->pictureCache().bytesHeld(), total);
    }

    // A folder nearly full at start: the oldest copies go, the newest stay; temporaries of a
    // writer that is gone go, those of one that runs stay.
    fs::remove_all(cacheDir);
    fs::create_directories(cacheDir / "Old");
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 4; ++i) {
        fs::path f = cacheDir / "Old" / ("Gone" + std::to_string(i) + ".10x10.px");
        writeBytes(f, std::string(size_t(one), 'o'));
        fs::last_write_time(f, now - std::chrono::hours(10 - i));
    }
    const fs::path cut = cacheDir / "Old" / ".Gone0.10x10.px.tmp999999999-1";
    const fs::path running = cacheDir / "Old" / ".Gone0.10x10.px.tmp1-1";
    writeBytes(cut, "half");
    writeBytes(running, "half");
    auto later = program(0.5f, true, {one * 4, 0});
    later->sprite("Pics/Half");
    EXPECT_FALSE(fs::exists(cut));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_FALSE(fs::exists(cacheDir / "Old" / "Gone0.10x10.px"));
    EXPECT_FALSE(fs::exists(cacheDir / "Old" / "Gone1.10x10.px"));
    EXPECT_TRUE(fs::exists(cacheDir / "Old" / "Gone3.10x10.px"));
    EXPECT_TRUE(goodCopy("Pics/Half", ".png", 120, 60));
    uint64_t total = 0;
    for (const fs::path& f : cacheFiles())
        if (f != running) total += fs::file_size(f);
    EXPECT_LE(total, one * 4);
}

}  // namespace
