// The album of photos: opened from the title, read from the gallery folder the photos are
// saved to, paged by dragging and by the arrows, deleting and the system viewer behind the
// grown-ups' gate, a photo that will not decode, an empty album, and the way home.
#include "engine/render/ScreenCapture.h"
#include "frontend/AlbumScript.h"
#include "frontend/TitleManagerScript.h"
#include "photo/ScreenShare.h"
#include "tests/frontend/FrontendFixture.h"

#include <SDL.h>

#include <fstream>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

class Album : public FrontendTest {
protected:
    fs::path album;

    void SetUp() override {
        FrontendTest::SetUp();
        host->step();
        platform().galleryRoot = (root / "gallery").string();
        album = root / "gallery" / GameManager::kAlbumName;
        fs::create_directories(album);
    }
    // A photo `age` minutes old, of one colour.
    void photo(const std::string& name, int age, uint8_t red = 200) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 96, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 80, 40, 255));
        std::vector<uint8_t> png = ScreenCapture::encodePng(s);
        SDL_FreeSurface(s);
        std::ofstream(album / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        fs::last_write_time(album / name,
                            fs::file_time_type::clock::now() - std::chrono::minutes(age));
    }
    AlbumScript* manager() { return comp<AlbumScript>("AlbumManager"); }
    // Opens the album and waits until the page on show has its picture.
    void openAlbum() {
        open("AlbumScene");
        ASSERT_TRUE(manager());
        ASSERT_TRUE(host->stepUntil([&] {
            return manager()->listed() &&
                   (manager()->photos().empty() || manager()->pictureOf(manager()->current()));
        }));
        host->step();
    }
    bool settled() {
        return host->stepUntil([&] { return !manager()->sliding(); }, 300);
    }
    // A drag across the middle of the screen over `steps` frames.
    void swipe(float fromX, float toX, int steps = 6) {
        Vec2 size = engine().input().screenSize;
        std::vector<Vec2> path;
        for (int i = 0; i <= steps; ++i)
            path.push_back({fromX + (toX - fromX) * float(i) / float(steps), size.y * 0.5f});
        host->drag(path);
    }
};

TEST_F(Album, TheTitleButtonOpensItAndHomeComesBack) {
    photo("Screenshot_20270101-100000_Quorvel.png", 5);
    open("TitleScene");
    played();
    tapOn("MainCanvas/BtnAlbum");
    EXPECT_TRUE(has(played(), "snd03"));
    ASSERT_TRUE(waitForScene("AlbumScene"));
    ASSERT_TRUE(host->stepUntil([&] { return manager() && manager()->listed(); }));
    ASSERT_TRUE(host->stepUntil([&] { return !manager()->isPause; }));
    EXPECT_EQ(manager()->photos().size(), 1u);
    tapOn("MainCanvas/BtnHome");
    EXPECT_TRUE(has(played(), "snd03"));
    ASSERT_TRUE(waitForScene("TitleScene"));

    // The back key goes home too.
    ASSERT_TRUE(
        host->stepUntil([&] { return !comp<TitleManagerScript>("TitleManager")->isPause; }));
    tapOn("MainCanvas/BtnAlbum");
    ASSERT_TRUE(waitForScene("AlbumScene"));
    ASSERT_TRUE(host->stepUntil([&] { return manager() && !manager()->isPause; }));
    host->pressBack();
    ASSERT_TRUE(waitForScene("TitleScene"));
}

TEST_F(Album, PagesTurnByDraggingAndByTheArrowsNewestFirst) {
    photo("Screenshot_20270101-100000_Quorvel.png", 30, 10);
    photo("Screenshot_20270101-120000_Quorvel.png", 0, 250);
    photo("Screenshot_20270101-110000_Quorvel.png", 10, 120);
    std::ofstream(album / "readme.png") << "not a photo";
    openAlbum();
    AlbumScript* a = manager();
    ASSERT_EQ(a->photos().size(), 3u);
    EXPECT_EQ(a->skipped(), 1u);
    EXPECT_EQ(a->photos()[0].name, "Screenshot_20270101-120000_Quorvel.png");
    EXPECT_EQ(a->current(), 0);
    EXPECT_FALSE(at("MainCanvas/BtnPrev")->activeSelf());
    EXPECT_EQ(spriteOf("MainCanvas/Dots/Dot0"),
              engine().resources().sprite("Album/Dot_On")->path());
    EXPECT_FALSE(at("MainCanvas/EmptyPicture")->activeSelf());
    SpritePtr first = a->pictureOf(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(spriteOf("MainCanvas/Strip/PageCenter/Photo"), first->path());

    float w = engine().input().screenSize.x;
    played();
    swipe(w * 0.8f, w * 0.2f);  // to the older photo
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 1);
    EXPECT_TRUE(has(played(), "snd03"));
    EXPECT_EQ(spriteOf("MainCanvas/Dots/Dot1"),
              engine().resources().sprite("Album/Dot_On")->path());

    swipe(w * 0.5f, w * 0.45f, 40);  // short and slow: the page springs back
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 1);
    swipe(w * 0.5f, w * 0.5f - 8, 2);  // a finger that barely moves is no flick
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 1);
    swipe(w * 0.5f, w * 0.55f, 2);  // as short, but quick: a flick turns the page
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 0);
    swipe(w * 0.5f, w * 0.45f, 2);
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 1);

    // The slide is seen: the strip is on its way between frames.
    tapOn("MainCanvas/BtnNext");
    EXPECT_TRUE(a->sliding());
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 2);
    EXPECT_FALSE(at("MainCanvas/BtnNext")->activeSelf());
    swipe(w * 0.8f, w * 0.2f);  // past the last: nothing turns
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 2);

    swipe(w * 0.2f, w * 0.8f);  // back to the newer one
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 1);
    tapOn("MainCanvas/BtnPrev");
    ASSERT_TRUE(settled());
    EXPECT_EQ(a->current(), 0);
}

TEST_F(Album, TheStripShowsThePhotosAroundThePageAndATapGoesThere) {
    for (int i = 0; i < 10; ++i)
        photo("p" + std::to_string(i) + ".png", i, uint8_t(20 * i));  // p0 is the newest
    openAlbum();
    AlbumScript* a = manager();
    ASSERT_EQ(a->photos().size(), 10u);
    auto stripDone = [&] {
        for (int i = 0; i < AlbumScript::kThumbCount; ++i)
            if (!a->thumbOf(a->thumbFirst() + i)) return false;
        return true;
    };
    ASSERT_TRUE(host->stepUntil(stripDone));
    host->step();
    ASSERT_TRUE(at("MainCanvas/Thumbs")->activeInHierarchy());
    const std::string on = engine().resources().sprite("Album/Thumb_On")->path();
    // Each place shows its photo's small picture; the page on show is marked.
    auto check = [&](int first) {
        EXPECT_EQ(a->thumbFirst(), first);
        for (int i = 0; i < AlbumScript::kThumbCount; ++i) {
            std::string place = "MainCanvas/Thumbs/Thumb" + std::to_string(i);
            SCOPED_TRACE(place);
            EXPECT_EQ(spriteOf(place + "/Picture"), a->thumbOf(first + i)->path());
            EXPECT_EQ(spriteOf(place) == on, first + i == a->current());
        }
    };
    check(0);
    played();
    tapOn("MainCanvas/Thumbs/Thumb5");
    EXPECT_EQ(a->current(), 5);
    EXPECT_TRUE(has(played(), "snd03"));
    ASSERT_TRUE(host->stepUntil([&] { return a->pictureOf(5) && stripDone(); }));
    host->step();
    EXPECT_EQ(spriteOf("MainCanvas/Strip/PageCenter/Photo"), a->pictureOf(5)->path());
    EXPECT_FALSE(a->sliding()) << "a tap is no drag";
    check(2);                           // the strip follows, the photo on show in its middle
    tapOn("MainCanvas/Thumbs/Thumb6");  // the last photo
    ASSERT_TRUE(host->stepUntil(stripDone));
    host->step();
    EXPECT_EQ(a->current(), 8);
    check(3);
}

TEST_F(Album, APhotoAddedOrRemovedWhileTheAlbumIsOpenShowsAtOnce) {
    photo("b.png", 10);
    photo("c.png", 20);
    openAlbum();
    AlbumScript* a = manager();
    tapOn("MainCanvas/BtnNext");
    ASSERT_TRUE(settled());
    ASSERT_EQ(a->photos()[size_t(a->current())].name, "c.png");

    photo("a.png", 0);  // a new photo, as the salon saves one
    ASSERT_TRUE(host->stepUntil([&] { return a->photos().size() == 3; }, 300));
    EXPECT_EQ(a->photos()[0].name, "a.png");
    EXPECT_EQ(a->photos()[size_t(a->current())].name, "c.png") << "the photo on show stays";
    host->step();
    EXPECT_EQ(at("MainCanvas/Dots/Dot2")->activeSelf(), true);

    fs::remove(album / "c.png");  // taken away by the system's picture viewer
    ASSERT_TRUE(host->stepUntil([&] { return a->photos().size() == 2; }, 300));
    ASSERT_TRUE(host->stepUntil([&] { return a->pictureOf(a->current()) != nullptr; }));
    host->step();
    EXPECT_EQ(spriteOf("MainCanvas/Strip/PageCenter/Photo"), a->pictureOf(a->current())->path());

    fs::remove_all(album);  // the whole album gone
    ASSERT_TRUE(host->stepUntil([&] { return a->photos().empty(); }, 300));
    host->step();
    EXPECT_TRUE(at("MainCanvas/EmptyPicture")->activeSelf());
}

TEST_F(Album, DeleteAndViewerWaitForTheGate) {
    photo("new.png", 0);
    photo("old.png", 10);
    openAlbum();
    AlbumScript* a = manager();

    // Turned away at the gate: nothing happens.
    tapOn("MainCanvas/BtnDelete");
    ASSERT_TRUE(ParentalGate::blocking());
    host->pressBack();
    host->step(2);
    EXPECT_TRUE(fs::exists(album / "new.png"));
    EXPECT_EQ(a->photos().size(), 2u);

    played();
    tapOn("MainCanvas/BtnDelete");
    answerGate();
    host->step();
    EXPECT_FALSE(fs::exists(album / "new.png"));
    EXPECT_TRUE(fs::exists(album / "old.png"));
    ASSERT_EQ(a->photos().size(), 1u);
    EXPECT_EQ(a->photos()[0].name, "old.png");
    EXPECT_TRUE(has(played(), "snd05"));
    ASSERT_TRUE(host->stepUntil([&] { return a->pictureOf(0) != nullptr; }));

    tapOn("MainCanvas/BtnViewer");
    EXPECT_TRUE(platform().shares.empty());
    answerGate();
    host->step();
    ASSERT_EQ(platform().shares.size(), 1u);
    EXPECT_EQ(fs::path(platform().shares[0].path), album / "old.png");

    // The last photo gone, the empty album's picture shows.
    host->step(2);
    tapOn("MainCanvas/BtnDelete");
    answerGate();
    host->step();
    EXPECT_TRUE(a->photos().empty());
    EXPECT_TRUE(at("MainCanvas/EmptyPicture")->activeSelf());
    EXPECT_FALSE(at("MainCanvas/BtnDelete")->activeSelf());
    EXPECT_FALSE(at("MainCanvas/Strip")->activeSelf());
}

TEST_F(Album, EmptyMissingAndBrokenPhotos) {
    fs::remove_all(album);  // nothing ever saved
    openAlbum();
    EXPECT_TRUE(at("MainCanvas/EmptyPicture")->activeSelf());
    EXPECT_FALSE(at("MainCanvas/Dots")->activeSelf());
    EXPECT_FALSE(at("MainCanvas/BtnViewer")->activeSelf());
    swipe(500, 100);  // a swipe over nothing is harmless
    host->step(5);

    // Whole on the outside, broken inside: the stand-in picture shows.
    fs::create_directories(album);
    photo("broken.png", 0);
    {
        std::fstream f(album / "broken.png", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        f.write("garbage garbage garbage garbage", 31);
    }
    openAlbum();
    ASSERT_EQ(manager()->photos().size(), 1u);
    EXPECT_EQ(spriteOf("MainCanvas/Strip/PageCenter/Photo"),
              engine().resources().sprite("Album/Broken")->path());
    EXPECT_FALSE(at("MainCanvas/Thumbs")->activeSelf()) << "no strip for one photo";
}

}  // namespace
}  // namespace quorvel::testing
