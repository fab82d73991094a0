// A missing or broken picture, sound or animation file: the scene still plays (or, for an
// animation, fails to load with a data error), and each fault is said once.
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "framework/SoundManager.h"
#include "framework/UtilsScript.h"
#include "tests/framework/FrameworkFixture.h"

#include <SDL.h>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

class BrokenResourceTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        log::setSink([this](const std::string& level, const std::string& line) {
            if (level == "error") errors.push_back(line);
        });
    }
    void TearDown() override {
        log::setSink(nullptr);
        FrameworkTest::TearDown();
    }
    int errorsAbout(const std::string& what) const {
        int n = 0;
        for (const std::string& e : errors)
            n += e.find(what) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> errors;
};

// The colour of one pixel of a sprite's picture.
SDL_Color pixelOf(const Sprite& s, int x, int y) {
    SDL_Surface* surf = s.surface();
    SDL_Color c{};
    if (!surf) return c;
    Uint32 px = static_cast<const Uint32*>(surf->pixels)[y * surf->pitch / 4 + x];
    SDL_GetRGBA(px, surf->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST_F(BrokenResourceTest, AMissingOrUndecodableSoundPlaysNothingAndIsSaidOnce) {
    write("sounds/junk.wav", "RIFF....WAVEfmt not a sound at all");
    write("sounds/test.json", R"({ "clips": { "fx": "sounds/fx.wav", "junk": "sounds/junk.wav",
        "gone": "sounds/none.wav", "menu": "sounds/menu.wav", "ingame": "sounds/ingame.wav" } })");
    DataError err;
    ASSERT_TRUE(host->loadScene("First", err)) << err.str();
    host->step();
    engine().audio()->clearLog();
    SoundManager::Instance()->Play("junk", true, false, 0, nullptr, 1);
    SoundManager::Instance()->Play("gone", false, false, 0, nullptr, 1);
    SoundManager::Instance()->Play("fx", true, false, 0, nullptr, 1);
    // The music channel still stops before its (missing) clip would start.
    EXPECT_EQ(audioLines(), (std::vector<std::string>{"Music Stop", "Effect PlayOneShot fx"}));
    // The next scene names the same container again: nothing more is said.
    ASSERT_TRUE(host->loadScene("Second", err)) << err.str();
    host->step();
    EXPECT_EQ(errorsAbout("sounds/junk.wav"), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(errorsAbout("sounds/none.wav"), 1) << ::testing::PrintToString(errors);
}

TEST_F(BrokenResourceTest, AMissingOrBrokenPictureDrawsAPlaceholderAndIsSaidOnce) {
    // A PNG whose header gives its size (40 x 20) and whose pixels are garbage.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x28\0\0\0\x14\x08\x06\0\0\0", 29);
    write("Broken/pic.png", png + "garbage where the pixels should be");
    // One that claims 100000 x 100000 pixels (40 GB decoded) is not decoded at all.
    std::string huge = png;
    huge.replace(16, 8, std::string("\0\x01\x86\xa0\0\x01\x86\xa0", 8));
    write("Huge/pic.png", huge);
    write("Huge/vector.svg", R"(<svg width="1e30" height="10"><rect width="1" height="1"/></svg>)");
    // One the rasteriser would read past the end of: never handed to it.
    write("Faulty/stripes.svg",
          "<svg width=\"10\" height=\"10\">\n<linearGradient id=\"g\">"
          "<stop offset=\"0\" stop-color=\"red\"/></linearGradient>"
          "<rect fill=\"url(#g)\" width=\"10\" height=\"10\"/></svg>");
    write("scenes/Pictures.json", R"({ "objects": [
        { "name": "Gone", "components": [ { "type": "SpriteRenderer", "sprite": "Nope/gone" } ] },
        { "name": "Again", "components": [ { "type": "SpriteRenderer", "sprite": "Nope/gone" } ] },
        { "name": "Broken", "components": [ { "type": "SpriteRenderer", "sprite": "Broken/pic" } ] },
        { "name": "Huge", "components": [ { "type": "SpriteRenderer", "sprite": "Huge/pic" } ] },
        { "name": "Vector", "components": [ { "type": "SpriteRenderer", "sprite": "Huge/vector" } ] },
        { "name": "Stripes", "components": [ { "type": "SpriteRenderer", "sprite": "Faulty/stripes" } ] },
        { "name": "Lock", "components": [ { "type": "Image" } ] } ] })");
    DataError err;
    ASSERT_TRUE(host->loadScene("Pictures", err)) << err.str();
    host->step();
    SpritePtr gone = find("Gone")->getComponent<SpriteRenderer>()->sprite;
    SpritePtr broken = find("Broken")->getComponent<SpriteRenderer>()->sprite;
    ASSERT_TRUE(gone && broken);
    broken->surface();  // a picture is decoded when first needed
    EXPECT_TRUE(gone->placeholder && broken->placeholder);
    EXPECT_EQ(find("Again")->getComponent<SpriteRenderer>()->sprite, gone);
    EXPECT_EQ(gone->width(), 100);   // one world unit when nothing says better
    EXPECT_EQ(broken->width(), 40);  // the size the picture would have had
    EXPECT_EQ(broken->height(), 20);
    // Magenta and black squares, plainly not art.
    SDL_Color a = pixelOf(*gone, 0, 0), b = pixelOf(*gone, 12, 0);
    EXPECT_EQ((std::vector<int>{a.r, a.g, a.b, a.a}), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ((std::vector<int>{b.r, b.g, b.b, b.a}), (std::vector<int>{255, 0, 255, 255}));

    // A picture set by path at run time (the menu's lock) shows the same, and says so.
    GameObject* lock = find("Lock");
    UtilsScript::ChangeImage2(lock, "Menu/no_such_lock", true);
    UtilsScript::ChangeImage2(lock, "Menu/no_such_lock", true);
    ASSERT_TRUE(lock->getComponent<Image>()->sprite);
    EXPECT_TRUE(lock->getComponent<Image>()->sprite->placeholder);

    EXPECT_EQ(errorsAbout("Nope/gone"), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(errorsAbout("Broken/pic"), 1) << ::testing::PrintToString(errors);
    EXPECT_EQ(errorsAbout("Menu/no_such_lock"), 1) << ::testing::PrintToString(errors);
    EXPECT_FALSE(engine().resources().prepareOnDisk("Faulty/stripes"));
    for (const char* name : {"Huge", "Vector", "Stripes"}) {
        SpritePtr s = find(name)->getComponent<SpriteRenderer>()->sprite;
        ASSERT_TRUE(s) << name;
        EXPECT_TRUE(s->placeholder) << name;
        EXPECT_EQ(s->width(), 100) << name;
    }
    EXPECT_EQ(errorsAbout("100000 x 100000 pixels is too large a picture"), 1);
    EXPECT_EQ(errorsAbout("1e+30 x 10 pixels is too large a picture"), 1);
    // Set at run time it leaves the object empty, and says nothing new.
    UtilsScript::ChangeImage(find("Stripes"), "Faulty/stripes");
    EXPECT_FALSE(find("Stripes")->getComponent<SpriteRenderer>()->sprite);
    EXPECT_EQ(errorsAbout("Faulty/stripes.svg:2: a gradient needs at least two stops"), 1)
        << ::testing::PrintToString(errors);
    EXPECT_EQ(errorsAbout("Faulty/stripes"), 1) << ::testing::PrintToString(errors);
}

TEST_F(BrokenResourceTest, ABrokenAnimationFileIsADataErrorOfTheScene) {
    struct Case {
        const char* text;
        const char* says;
    };
    int n = 0;
    for (const Case& c : {Case{"1e999", "out of range"},
                          Case{R"({ "layers": [ { "name": "Base", "states": [
                                  { "name": "a", "clip": "a" } ] } ],
                                  "clips": { "a": { "length": 1e400 } } })",
                               "out of range"},
                          Case{"{ \"layers\": [", "invalid JSON"}}) {
        const std::string name = "Broken" + std::to_string(++n);
        write("animations/" + name + ".json", c.text);
        write("scenes/Anim.json", R"({ "objects": [ { "name": "A", "components": [
            { "type": "Animator", "controller": ")" +
                                      name + R"(" } ] } ] })");
        DataError err;
        EXPECT_FALSE(host->loadScene("Anim", err)) << c.text;
        EXPECT_NE(err.str().find("scenes/Anim.json: /objects/0/components/0/controller"),
                  std::string::npos)
            << err.str();
        EXPECT_NE(err.str().find("animations/" + name + ".json"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

}  // namespace
