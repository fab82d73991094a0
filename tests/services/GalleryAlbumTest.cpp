// Reading an album folder back (what counts as a photo, the order, the bounds on a huge
// folder, folders that are not there or not folders) and the album calls of the platform:
// deleting and showing only plain names inside the album.
#include "engine/render/ScreenCapture.h"
#include "engine/services/GalleryAlbum.h"
#include "engine/services/RecordingPlatform.h"
#include "tests/support/TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// Encodes a real picture, so the listing's checks meet true PNG bytes. They come back as a string
// because the tests cut and patch them with substr and indexing.
std::string pngBytes(int w = 6, int h = 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 80, 40, 255));
    std::vector<uint8_t> png = ScreenCapture::encodePng(s);
    SDL_FreeSurface(s);
    return std::string(png.begin(), png.end());
}

// Gives each test a fresh folder and removes it afterwards. put sets both content and file time,
// so the expected order never depends on how fast the files were written.
class GalleryAlbum : public ::testing::Test {
protected:
    fs::path dir;
    // Fixed once per test, so ages compare exactly: age 30 is 30 minutes before this moment,
    // whenever put runs.
    fs::file_time_type base = fs::file_time_type::clock::now() - std::chrono::hours(24);

    void SetUp() override { dir = quorvel::testing::freshTestFolder("album"); }
    void TearDown() override { fs::remove_all(dir); }
    // A file in the album, `age` minutes older than the newest.
    void put(const std::string& name, const std::string& bytes, int age = 0) {
        // The stream is a temporary and closes at the end of this statement. The time has to be
        // set after that, as a later flush would stamp the file with the present.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        fs::last_write_time(dir / name, base - std::chrono::minutes(age));
    }
    // Keeps the listing's order, so comparing the result checks the sorting as well as the choice
    // of files.
    static std::vector<std::string> names(const GalleryListing& l) {
        std::vector<std::string> out;
        for (const GalleryPhoto& p : l.photos)
            out.push_back(p.name);
        return out;
    }
};

// Three outcomes are told apart: a missing folder sets a flag and gives no error, an empty one
// sets neither, and a plain file gives an error that names the path.
TEST_F(GalleryAlbum, MissingEmptyAndNotAFolderAreAnswered) {
    GalleryListing missing = listGalleryFolder((dir / "none").string());
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(missing.photos.empty());
    EXPECT_TRUE(missing.error.empty());

    GalleryListing empty = listGalleryFolder(dir.string());
    EXPECT_FALSE(empty.missing);
    EXPECT_TRUE(empty.photos.empty());
    EXPECT_EQ(empty.skipped, 0u);

    put("file", pngBytes());
    GalleryListing notFolder = listGalleryFolder((dir / "file").string());
    EXPECT_TRUE(notFolder.photos.empty());
    EXPECT_NE(notFolder.error.find((dir / "file").string()), std::string::npos) << notFolder.error;

    // An empty path counts as missing; it does not stand for the current folder.
    EXPECT_TRUE(listGalleryFolder("").missing);
}

TEST_F(GalleryAlbum, OnlyWholePngsAreListedNewestFirst) {
    std::string png = pngBytes();
    put("Screenshot_20270101-100000_Quorvel.png", png, 30);
    put("Screenshot_20270101-120000_Quorvel.png", png, 0);
    put("Screenshot_20270101-110000_Quorvel.png", png, 10);
    put("Screenshot_20270101-110000_Quorvel_1.png", png, 10);  // same time: by name
    put("Shout.PNG", png, 40);                                 // the case of the ending
    // Not photos of the game, each for its own reason.
    put("notes.png", "just some words, nothing like a picture at all, long enough anyway", 1);
    // A PNG ends in a 12-byte IEND chunk. Without the last 5 bytes its checksum and the final
    // letter of its type are gone, though the header is still good.
    put("cut.png", png.substr(0, png.size() - 5), 2);  // a save cut short
    // The first 30 bytes hold the signature and the header's sizes, so the start looks right; the
    // filler after them makes the file long enough but gives no proper end.
    put("headless.png", png.substr(0, 30) + std::string(60, 'x'), 2);
    std::string wide = png;
    // Byte 16 is the highest byte of the width, after 8 bytes of signature and 8 of chunk length
    // and type. The width of 6 becomes 0x7f000006, over two thousand million.
    wide[16] = 0x7f;  // a header claiming a picture far beyond any screen
    put("wide.png", wide, 2);
    put("tiny.png", png.substr(0, 8), 2);
    put("photo.jpg", png, 3);
    put(".hidden.png", png, 3);
    fs::create_directory(dir / "folder.png");
    // The link's target is itself a listed photo, so being a link is the one reason to leave it
    // out.
    fs::create_symlink(dir / "Shout.PNG", dir / "link.png");

    GalleryListing l = listGalleryFolder(dir.string());
    EXPECT_TRUE(l.error.empty()) << l.error;
    // The two files of equal time come in descending name order: '_' sorts after '.', so the
    // numbered copy stands before the plain name.
    EXPECT_EQ(names(l), (std::vector<std::string>{
                            "Screenshot_20270101-120000_Quorvel.png",
                            "Screenshot_20270101-110000_Quorvel_1.png",
                            "Screenshot_20270101-110000_Quorvel.png",
                            "Screenshot_20270101-100000_Quorvel.png",
                            "Shout.PNG",
                        }));
    // Every reject counts, whatever the reason: five broken PNG files, the jpg, the hidden file,
    // the folder and the link.
    EXPECT_EQ(l.skipped, 9u);
    EXPECT_EQ(l.photos[0].path, (dir / "Screenshot_20270101-120000_Quorvel.png").string());
    EXPECT_FALSE(l.cut);
}

TEST_F(GalleryAlbum, AHugeFolderIsBoundedAndKeepsTheNewest) {
    std::string png = pngBytes(2, 2);
    for (int i = 0; i < 3000; ++i)
        put("p" + std::to_string(i) + ".png", png, i);  // p0 the newest
    GalleryLimits limits;
    // Folder order is unspecified, so the newest 50 can be known only after looking at all 3000
    // entries; stopping at the first 50 found would keep arbitrary ones.
    limits.maxPhotos = 50;
    GalleryListing l = listGalleryFolder(dir.string(), limits);
    ASSERT_EQ(l.photos.size(), 50u);
    EXPECT_TRUE(l.cut);
    EXPECT_EQ(l.photos.front().name, "p0.png");
    EXPECT_EQ(l.photos.back().name, "p49.png");

    limits.maxEntries = 10;  // the rest is not even looked at
    GalleryListing first = listGalleryFolder(dir.string(), limits);
    EXPECT_TRUE(first.cut);
    // No names are checked here, since which ten entries come first is up to the file system. Ten
    // is below maxPhotos, so the cut comes from the entry bound alone.
    EXPECT_EQ(first.photos.size(), 10u);
}

TEST_F(GalleryAlbum, DeleteAndShowTakeOnlyPlainNamesInTheAlbum) {
    RecordingPlatform platform(nullptr, "");
    platform.galleryRoot = dir.string();
    fs::path album = dir / "Shots";
    fs::create_directories(album / "sub");
    std::string png = pngBytes();
    std::ofstream(album / "a.png", std::ios::binary) << png;
    std::ofstream(dir / "outside.png", std::ios::binary) << png;
    // The name is plain and lies in the album, so it is refused for being a link and not for its
    // spelling.
    fs::create_symlink(dir / "outside.png", album / "link.png");

    // "sub/../a.png" would resolve to a photo that exists and is still refused: a name with path
    // parts is turned down, not resolved. "sub" is a folder and the empty name would mean the
    // album itself.
    for (const char* bad : {"../outside.png", "sub/../a.png", "/etc/passwd", "..", "", "sub",
                            ".hidden.png", "a\\..\\b.png", "link.png", "missing.png"}) {
        EXPECT_FALSE(platform.deleteGalleryPhoto("Shots", bad)) << bad;
        EXPECT_TRUE(fs::exists(dir / "outside.png")) << bad;
        EXPECT_TRUE(fs::exists(album / "sub")) << bad;
    }
    EXPECT_FALSE(platform.showGalleryPhoto("Shots", "../outside.png"));
    EXPECT_TRUE(platform.shares.empty());

    // The album's name is made plain too: it never climbs out of the gallery.
    EXPECT_FALSE(platform.deleteGalleryPhoto("..", "outside.png"));
    EXPECT_TRUE(fs::exists(dir / "outside.png"));

    EXPECT_TRUE(platform.showGalleryPhoto("Shots", "a.png"));
    ASSERT_EQ(platform.shares.size(), 1u);
    EXPECT_EQ(fs::path(platform.shares[0].path), album / "a.png");

    // The album still holds the link and the subfolder; the listing leaves out both.
    EXPECT_EQ(names(platform.listGalleryAlbum("Shots")), std::vector<std::string>{"a.png"});
    EXPECT_TRUE(platform.deleteGalleryPhoto("Shots", "a.png"));
    EXPECT_FALSE(fs::exists(album / "a.png"));
    EXPECT_TRUE(platform.listGalleryAlbum("Shots").photos.empty());

    RecordingPlatform none(nullptr, "");  // a platform that keeps no gallery
    EXPECT_TRUE(none.listGalleryAlbum("Shots").missing);
    EXPECT_FALSE(none.deleteGalleryPhoto("Shots", "outside.png"));
}

}  // namespace
