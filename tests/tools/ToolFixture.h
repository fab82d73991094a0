#pragma once
// A small salon for tool tests: the services, the controller "MainGameManager", a camera canvas
// "MainCanvas" (100 canvas units a world unit) holding a washing table and a styling table with
// every tool, three kit popups, and one hair zone of four grades.

#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "salon/DragDrop.h"
#include "salon/MainGameScript.h"
#include "tools/BaseObjectScript.h"

#include <gtest/gtest.h>

#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::testing {

class ToolTest : public GameFixture {
protected:
    // One tool on a table: rectangle hung from the table's right edge, picture child "Image",
    // contact point "CrashObject".
    static std::string tool(const std::string& name, const std::string& type,
                            const std::string& fields = "", const std::string& children = "",
                            float x = -200, float y = 0) {
        return R"({ "name": ")" + name +
               R"(", "rect": { "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
            "pivot": [1, 0.5], "anchoredPosition": [)" +
               std::to_string(x) + ", " + std::to_string(y) +
               R"(], "sizeDelta": [160, 160] },
            "components": [ { "type": "Animator", "controller": "TestTool" },
              { "type": "DragDrop", "TouchEnable": true },
              { "type": ")" +
               type + R"(", "ObjectName": ")" + name + R"(", "imgObject": "./Image",
                "CrashObject": "./CrashObject")" +
               fields + R"( } ],
            "children": [
              { "name": "Image", "rect": { "sizeDelta": [120, 140] },
                "components": [ { "type": "Image", "sprite": "Test/Square" } ] },
              { "name": "CrashObject", "rect": { "anchoredPosition": [0, -60], "sizeDelta": [10, 10] } })" +
               children + "] }";
    }
    static std::string popup(const std::string& name, const std::string& type) {
        return R"({ "name": ")" + name + R"(", "active": false, "rect": {},
            "components": [ { "type": "Animator", "controller": "TestPopup" },
                            { "type": ")" +
               type + R"(" } ] })";
    }
    // A grade object: animator with show/hide/bounce, piece with an end marker.
    static std::string grade(int i, float height) {
        return R"({ "name": "G)" + std::to_string(i) + R"(", "transform": { "position": [0, )" +
               std::to_string(2.0 - 0.1 * i) + R"(] },
            "components": [ { "type": "Animator", "controller": "TestGrade" } ],
            "children": [ { "name": "Piece", "transform": { "scale": [1, )" +
               std::to_string(height) + R"(] },
              "components": [ { "type": "SpriteRenderer", "sprite": "Test/Square" }, { "type": "HairScript" } ],
              "children": [ { "name": "endPos" } ] } ] })";
    }

    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        write(
            "Test/Square.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#f4c"/></svg>)");
        for (const char* state : {"normal", "straight", "wave1", "wave2"})
            for (int n = 1; n <= 4; ++n)
                write(
                    std::string("MainGame/Test/") + state + "/front/" + std::to_string(n) + ".svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ccc"/></svg>)");
        write("prefabs/Test/Fx.json", R"({ "name": "Fx", "transform": {} })");
        write("animations/TestTool.json",
              R"({ "layers": [ { "name": "Base", "defaultState": "init", "states": [
            { "name": "init", "clip": "c" }, { "name": "run", "clip": "loop" }, { "name": "shake", "clip": "loop" },
            { "name": "stop", "clip": "stop" }, { "name": "cut", "clip": "loop" } ] } ],
            "clips": { "c": { "length": 0.2 }, "stop": { "length": 0.3 }, "loop": { "length": 0.5, "loop": true } } })");
        write("animations/TestNoStop.json", R"({ "layers": [ { "name": "Base", "states": [
            { "name": "init", "clip": "c" }, { "name": "run", "clip": "c" } ] } ],
            "clips": { "c": { "length": 0.2 } } })");
        write("animations/TestPopup.json", R"({ "layers": [ { "name": "Base", "states": [
            { "name": "open", "clip": "c" }, { "name": "close", "clip": "c" } ] } ],
            "clips": { "c": { "length": 0.2 } } })");
        write("animations/TestGrade.json", R"({ "layers": [ { "name": "Base", "states": [
            { "name": "idle", "clip": "c" }, { "name": "bounce", "clip": "c" }, { "name": "show", "clip": "c" },
            { "name": "hide", "clip": "c" } ] } ], "clips": { "c": { "length": 0.2 } } })");
        startHost();
    }

    // The salon; `extraStyling` adds tools to the styling table, `heights` sizes the grades.
    void loadSalon(const std::string& extraStyling = "",
                   std::vector<float> heights = {0.5f, 0.8f, 1.2f, 2.0f}) {
        std::string grades;
        for (size_t i = 0; i < heights.size(); ++i)
            grades += (i ? "," : "") + grade(int(i), heights[i]);
        std::string gradeRefs;
        for (size_t i = 0; i < heights.size(); ++i)
            gradeRefs += (i ? "," : "") + std::string("\"./G") + std::to_string(i) + "\"";
        const std::string particle =
            R"(, { "name": "Fx", "transform": {}, "components": [ { "type": "ParticleSystem", "playOnAwake": false } ] })";
        std::string objects =
            R"(
            { "template": "Services" },
            { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
              "components": [ { "type": "Camera", "orthographicSize": 9.6 } ] },
            { "name": "MainGameManager", "tag": "MainGameManager", "components": [ { "type": "MainGameScript",
                "KitObjects": ["MainCanvas/KitTable0", "MainCanvas/KitTable1"],
                "kitPopups": ["MainCanvas/Popup0", "MainCanvas/Popup1", "MainCanvas/Popup2"],
                "BtnKitNext": "MainCanvas/BtnKitNext" } ] },
            { "name": "Hair", "transform": {}, "components": [ { "type": "HairMainScript", "styleName": "Test" } ],
              "children": [
            { "name": "Zone", "transform": { "position": [0, 0] },
              "components": [ { "type": "HairManagerScript", "HairKind": "FRONT", "HairGrade": 1,
                "HairObjects": [)" +
            gradeRefs +
            R"(], "movePositions": ["./M0", "./M1", "./M2"] } ],
              "children": [ { "name": "M0", "transform": { "position": [1, 0] } },
                            { "name": "M1", "transform": { "position": [2, 0] } },
                            { "name": "M2", "transform": { "position": [-1, 0] } }, )" +
            grades + R"( ] } ] },
            { "name": "MainCanvas", "rect": {}, "components": [
                { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Main Camera" },
                { "type": "CanvasScaler", "referenceResolution": [1280, 1920], "referencePixelsPerUnit": 100 } ],
              "children": [
                { "name": "KitTable0", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, "components": [
                    { "type": "KitTableScript", "kitObjects": ["./Shampoo", "./Shower", "./Dryer"] } ],
                  "children": [ { "name": "Shelf", "rect": {} },)" +
            tool("Shampoo", "ShampooScript",
                 R"(, "EffectList": ["./Fx"], "TapClosesPopups": false)", particle, -200, 300) +
            "," +
            tool("Shower", "ShowerScript", R"(, "EffectList": ["./Fx"], "TapClosesPopups": false)",
                 particle, -200, 0) +
            "," +
            tool("Dryer", "DryerScript", R"(, "EffectList": ["./Fx"])", particle, -200, -300) +
            R"( ] },
                { "name": "KitTable1", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [50, 0] },
                  "children": [ { "name": "Shelf", "rect": {} },)" +
            tool("Scissors", "ScissorsScript", R"(, "EffectTemplates": ["Test/Fx"])") + "," +
            tool("Growth", "GrowthScript", R"(, "EffectTemplates": ["Test/Fx"])") + "," +
            tool("Straightener", "StraightScript", R"(, "centerPos": "./Center")",
                 R"(, { "name": "Center", "rect": { "anchoredPosition": [40, 25] } })") +
            "," +
            tool("WaveIron", "WaveScript", R"(, "centerPos": "./Center")",
                 R"(, { "name": "Center", "rect": { "anchoredPosition": [40, 25] } })") +
            "," + tool("Dye", "DyeScript", R"(, "OpensPopup": 0, "TapSound": "snd03")") + "," +
            tool("DyeComb", "DyeCombScript", R"(, "centerPos": "./Center", "imgDye": "./Dye")",
                 R"(, { "name": "Center", "rect": { "anchoredPosition": [20, 0] } },
                                            { "name": "Dye", "active": false, "rect": {}, "components": [ { "type": "Image" } ] })") +
            "," +
            tool("HairpinKit", "KitHairPinScript", R"(, "OpensPopup": 2, "TapSound": "snd03")") +
            "," +
            tool("HeadbandKit", "KitHeadbandScript", R"(, "OpensPopup": 1, "TapSound": "snd03")") +
            extraStyling + R"( ] },
                { "name": "BtnKitNext", "active": false, "rect": {} },
                )" +
            popup("Popup0", "ColorScript") + "," + popup("Popup1", "HeadbandScript") + "," +
            popup("Popup2", "HairPinScript") + R"( ] })";
        std::string error;
        ASSERT_TRUE(loadObjects(*host, root, objects, &error)) << error;
        host->step();
        zone()->hairInit();
    }

    MainGameScript* mgs() { return find("MainGameManager")->getComponent<MainGameScript>(); }
    GameObject* obj(const std::string& path) {
        Transform* t = find("MainCanvas")->transform().find(path);
        if (!t) t = find("Zone") ? find("Zone")->transform().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    T* toolAt(const std::string& path) {
        GameObject* o = obj(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    HairManagerScript* zone() { return find("Zone")->getComponent<HairManagerScript>(); }
    GameObject* piece(int g) { return zone()->pieceAt(g); }
    static RectTransform* rectOf(GameObject* o) {
        return o ? dynamic_cast<RectTransform*>(&o->transform()) : nullptr;
    }
    static std::string stateOf(GameObject* o) {
        auto* a = o ? o->getComponent<Animator>() : nullptr;
        return a ? a->getCurrentAnimatorStateInfo(0).name : "";
    }
    // Clip names played on the effect channel since the last clear, loops marked.
    std::vector<std::string> effectPlays() {
        std::vector<std::string> out;
        for (const AudioLogEntry& e : engine().audio()->log())
            if (e.action == AudioAction::Play || e.action == AudioAction::PlayOneShot)
                out.push_back(e.clip + (e.action == AudioAction::Play ? " loop" : ""));
        return out;
    }
    bool effectStopped() {
        for (const AudioLogEntry& e : engine().audio()->log())
            if (e.action == AudioAction::Stop) return true;
        return false;
    }
    void clearAudio() { engine().audio()->clearLog(); }
    // A drop on the hair as the drag component makes it: the controller is busy meanwhile.
    void act(BaseObjectScript* t, GameObject* piece) {
        mgs()->mainGameState = MainGameScript::MAINGAMESTATE::RUNNING;
        t->runAction(piece);
    }
    // Until the tool has flown home and the controller is free again.
    bool waitHome() {
        return host->stepUntil(
            [&] { return mgs()->mainGameState != MainGameScript::MAINGAMESTATE::RUNNING; });
    }
};

}  // namespace quorvel::testing
