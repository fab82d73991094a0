// The settings popup's controls and the leave-the-salon confirmation, each on the scene or
// template the game uses.
#include "engine/settings/Settings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "frontend/MenuScript.h"
#include "frontend/PopupStoreExitScript.h"
#include "tests/frontend/FrontendFixture.h"

namespace quorvel::testing {
namespace {

using SettingsPopup = FrontendTest;

// Works the settings sliders and the salon's leave popup by taps and the back key, and checks what
// they leave behind: volumes, mute flags, stored settings, pause, time scale and the scene. The
// settings test runs on the menu scene. The leave popup gets a small salon scene written by its
// fixture, which stops time, sets the callback and then shows the popup, in the salon's order.
// Closing has to set time going again, with or without a callback.
TEST_F(SettingsPopup, SlidersShowAndSetTheVolumesAndZeroMutes) {
    open("MenuScene");
    // The menu begins paused, so the settings button is tapped only once it takes input.
    ASSERT_TRUE(host->stepUntil([&] { return !comp<MenuScript>("MenuManager")->isPause; }));
    SoundManager* sm = SoundManager::Instance();
    tapOn("MainCanvas/BtnSettings");
    host->runSeconds(0.3f);  // the panel's pop
    auto* music = comp<Slider>("MainCanvas/PopupSet/Panel/Music");
    auto* effect = comp<Slider>("MainCanvas/PopupSet/Panel/Effect");
    EXPECT_FLOAT_EQ(music->value(), sm->bgmSource->volume);  // what plays now
    EXPECT_FLOAT_EQ(effect->value(), sm->effectSource->volume);

    struct Case {
        Slider* slider;
        float across;  // where the finger lands, 0..1 of the slider
        // The values fit a travel from 0.1 to 0.9 of the width, cut off at both ends: 0.75 gives
        // (0.75 - 0.1) / 0.8 = 0.8125, 0.04 gives 0 and 0.97 gives 1.
        float volume;
        bool muted;
    };
    // A finger at either end, anywhere on the knob there, is silence or full volume.
    const Case cases[] = {{music, 0.0f, 0.0f, true},   {effect, 0.5f, 0.5f, false},
                          {effect, 0.0f, 0.0f, true},  {music, 1.0f, 1.0f, false},
                          {music, 0.04f, 0.0f, true},  {effect, 0.97f, 1.0f, false},
                          {effect, 0.02f, 0.0f, true}, {music, 0.75f, 0.8125f, false}};
    for (const Case& c : cases) {
        // The point is taken from the slider's whole image at half its height, so the finger lands
        // by share of the width and not on the knob's present place.
        host->tap(screenPoint(*c.slider->getComponent<Image>(), {c.across, 0.5f}));
        bool isMusic = c.slider == music;
        AudioSource* source = isMusic ? sm->bgmSource.get() : sm->effectSource.get();
        EXPECT_NEAR(source->volume, c.volume, 0.01f) << c.across;
        // The flag follows the volume both ways: reaching zero sets it, and a later tap above zero
        // clears it.
        EXPECT_EQ(isMusic ? SoundManager::bgmMuted.Value() : SoundManager::effectMuted.Value(),
                  c.muted);
        // The default of -1 matches neither 0 nor 1, so a setting that was not stored fails the
        // check.
        EXPECT_EQ(engine().settings().getInt(isMusic ? "BGMMuted" : "EffectMuted", -1),
                  c.muted ? 1 : 0);
    }

    // The language list holds every locale, the selected one shown.
    auto* language = comp<Dropdown>("MainCanvas/PopupSet/Panel/Language");
    EXPECT_EQ(language->options.size(), Localization::instance().availableLocales().size());
    EXPECT_EQ(language->value(), Localization::instance().selectedIndex());

    tapOn("MainCanvas/PopupSet/Panel/BtnClose");
    EXPECT_FALSE(at("MainCanvas/PopupSet")->activeSelf());
    EXPECT_FALSE(comp<MenuScript>("MenuManager")->isPause);
    EXPECT_EQ(World::current()->timeScale(), 1);
}

class StoreExitPopup : public FrontendTest {
protected:
    // Every value the popup called back with, in order; an empty list means that it did not call.
    std::vector<int> calls;
    void SetUp() override {
        FrontendTest::SetUp();
        writeTextFile(root, "scenes/Salon.json", R"({ "objects": [
            { "template": "Services" },
            { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
              "components": [ { "type": "Camera" } ] },
            { "name": "MainCanvas", "rect": {}, "components": [
                { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Main Camera" },
                { "type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                  "referenceResolution": [1280, 1920] } ],
              "children": [ { "template": "Popups/PopupStoreExit", "name": "popupStoreExit" } ] } ] })");
        open("Salon");
        // Opened as the salon does it.
        engine().setTimeScale(0);
        // Set before the popup is shown. The virtual call reaches the derived fixture's answer
        // because SetUp runs after construction, which a call from the constructor would not.
        if (withCallback()) popup()->SetCallback([this](int reval) { calls.push_back(reval); });
        at("MainCanvas/popupStoreExit")->setActive(true);
        host->step();
        // Drops the sounds of opening, so the tests compare only what their own taps cause.
        played();
    }
    virtual bool withCallback() const { return true; }
    PopupStoreExitScript* popup() {
        return comp<PopupStoreExitScript>("MainCanvas/popupStoreExit");
    }
};

TEST_F(StoreExitPopup, LeaveLoadsTheMenuDirectlyAtNormalSpeed) {
    tapOn("MainCanvas/popupStoreExit/Panel/BtnOk");
    EXPECT_EQ(played(), (std::vector<std::string>{"button"}));
    // Time runs again as soon as the button is tapped, before the menu has loaded; otherwise the
    // menu could start with the clock stopped.
    EXPECT_EQ(World::current()->timeScale(), 1);
    EXPECT_EQ(GameManager::Instance()->MenuRestartSound, 1);
    EXPECT_FALSE(TransitionScript::Instance()->bTransition);
    // Leaving does not report to the salon; the callback belongs to staying.
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(waitForScene("MenuScene"));
    host->step();
    EXPECT_FALSE(comp<MenuScript>("MenuManager")->isPause);  // uncovered, unpaused
}

TEST_F(StoreExitPopup, StayOrBackKeyClosesAndCallsBackWithZero) {
    host->pressBack();
    host->step();
    EXPECT_FALSE(at("MainCanvas/popupStoreExit")->activeSelf());
    EXPECT_EQ(calls, (std::vector<int>{0}));
    EXPECT_EQ(World::current()->timeScale(), 1);
    EXPECT_EQ(GameManager::Instance()->MenuRestartSound, 1);
    EXPECT_EQ(played(), (std::vector<std::string>{"button"}));

    // Shown again without setting the callback a second time, so the second 0 below proves that
    // the popup keeps it after use.
    at("MainCanvas/popupStoreExit")->setActive(true);
    host->step();
    tapOn("MainCanvas/popupStoreExit/Panel/BtnNo");
    EXPECT_FALSE(at("MainCanvas/popupStoreExit")->activeSelf());
    EXPECT_EQ(calls, (std::vector<int>{0, 0}));
    EXPECT_EQ(sceneName(), "Salon");
}

class StoreExitWithoutCallback : public StoreExitPopup {
protected:
    bool withCallback() const override { return false; }
};

// The callback is optional: without one, staying must still hide the popup and restore the time
// scale.
TEST_F(StoreExitWithoutCallback, ClosesNormally) {
    tapOn("MainCanvas/popupStoreExit/Panel/BtnNo");
    EXPECT_FALSE(at("MainCanvas/popupStoreExit")->activeSelf());
    EXPECT_EQ(World::current()->timeScale(), 1);
}

}  // namespace
}  // namespace quorvel::testing
