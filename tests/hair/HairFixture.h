#pragma once
// The game's real hairstyle, accessories and item popups in a small scene: the services, the
// hairstyle under "MainObject" as the salon places it, and the four popups on a canvas. The
// salon controller is stood in for by an inactive MainGameScript that only holds the hair.

#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "hair/ColorScript.h"
#include "hair/HairMainScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HairPinScript.h"
#include "hair/HairScript.h"
#include "hair/HeadbandScript.h"
#include "hair/SelHairPinScript.h"
#include "salon/MainGameScript.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::testing {

inline const char* kHairScene = R"(
  { "template": "Services" },
  { "name": "MainObject", "children": [
      { "template": "Hair/Hair01", "name": "Hair01", "transform": { "position": [0, 0.22, 0] } } ] },
  { "name": "MainCanvas", "rect": {},
    "components": [ { "type": "Canvas" },
                    { "type": "CanvasScaler", "referenceResolution": [1280, 1920] } ],
    "children": [
      { "name": "DyeSample", "active": false, "rect": { "sizeDelta": [120, 120] },
        "components": [ { "type": "Image", "sprite": "UI/Swatch" } ] },
      { "template": "Popups/ColorPopup",
        "components": [ { "type": "ColorScript", "ImageDyeComb": "MainCanvas/DyeSample" } ] },
      { "template": "Popups/HeadbandPopup" },
      { "template": "Popups/HairPinPopup",
        "components": [ { "type": "HairPinScript", "SelHairPinObject": "MainCanvas/SelHairPinPopup" } ] },
      { "template": "Popups/SelHairPinPopup",
        "components": [ { "type": "SelHairPinScript", "hairPinObject": "MainCanvas/HairPinPopup" } ] } ] }
)";

class HairTest : public GameFixture {
protected:
    GameObject* controllerObject = nullptr;
    MainGameScript* controller = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        startHost();
    }

    // Loads the objects (a JSON array body) and runs one frame; fails the test on errors.
    void load(const std::string& objects) { ASSERT_TRUE(GameFixture::load(objects)); }
    // The hair scene with a stand-in controller that the popups are pointed at.
    void loadSalon() {
        load(kHairScene);
        controllerObject = engine().createObject("MainGameManager");
        controllerObject->setActive(false);  // its own start-up belongs to the salon
        controller = controllerObject->addComponent<MainGameScript>();
        controller->curHairObject = hairObject();
        for (const char* p : {"ColorPopup", "HeadbandPopup", "HairPinPopup", "SelHairPinPopup"})
            popupObject(p)->getComponent<BaseKitPopupScript>()->setHost(*controller);
    }

    GameObject* hairObject() { return child(find("MainObject"), "Hair01"); }
    HairMainScript* hair() { return hairObject()->getComponent<HairMainScript>(); }
    HairManagerScript* zone(const std::string& name) {
        return child(hairObject(), name)->getComponent<HairManagerScript>();
    }
    GameObject* popupObject(const std::string& name) { return child(find("MainCanvas"), name); }
    template <class T>
    T* popup(const std::string& name) {
        return popupObject(name)->getComponent<T>();
    }

    static GameObject* child(GameObject* parent, const std::string& name) {
        if (!parent) return nullptr;
        for (auto& c : parent->children())
            if (c->name == name) return c.get();
        return nullptr;
    }

    // One-shot clips played since the last call.
    std::vector<std::string> takeSounds() {
        std::vector<std::string> out;
        const auto& log = engine().audio()->log();
        for (size_t i = soundsSeen_; i < log.size(); ++i)
            if (log[i].action == AudioAction::PlayOneShot) out.push_back(log[i].clip);
        soundsSeen_ = log.size();
        return out;
    }

private:
    size_t soundsSeen_ = 0;
};

}  // namespace quorvel::testing
