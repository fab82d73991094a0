#pragma once
// A small salon for the controller, drag and kit tests: the services, a camera, the controller,
// a tiny hairstyle (front and back zones of five grades, two foam spots), the two kit tables
// (the real slide animations) with recording tools, three item popups and the store-exit popup.

#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/GameManager.h"
#include "hair/BaseKitPopupScript.h"
#include "salon/DragDrop.h"
#include "salon/MainGameScript.h"
#include "tools/BaseObjectScript.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::testing {

// A tool that writes down what the drag code asks of it. A drop on hair ends the action at once.
class RecordingTool : public BaseObjectScript {
public:
    std::vector<std::string> calls;
    std::vector<Handle<GameObject>> acted;
    void touchEvent() override { calls.push_back("touch"); }
    void startParticle() override { calls.push_back("startParticle"); }
    void stopParticle() override { calls.push_back("stopParticle"); }
    void nextStep() override { calls.push_back("nextStep"); }
    void runAction(GameObject* piece) override {
        calls.push_back("runAction");
        acted.push_back(piece);
        AniEnd();
    }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls)
            n += c == what;
        return n;
    }
};

// A tool that keeps the base behaviour of every operation, and one whose action never starts.
class PlainTool : public BaseObjectScript {};
class IdleTool : public BaseObjectScript {
public:
    void runAction(GameObject*) override {}
};

class TestKitPopup : public BaseKitPopupScript {
public:
    void selectItem(int) override {}
};

class SalonTest : public GameFixture {
protected:
    using GG = MainGameScript::GAMEGROUP;
    using GS = MainGameScript::GAMESTATE;
    using MGS = MainGameScript::MAINGAMESTATE;

    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        registry.type<RecordingTool>("RecordingTool").base<BaseObjectScript>();
        registry.type<TestKitPopup>("TestKitPopup").base<BaseKitPopupScript>();
        registry.type<PlainTool>("PlainTool").base<BaseObjectScript>();
        registry.type<IdleTool>("IdleTool").base<BaseObjectScript>();
        writeFiles();
        startHost();
    }

    static std::string num(float v) { return std::to_string(v); }

    // A kit tool at canvas position (x, y): sensor child "Sensor", contact point "Crash". The
    // washing tools (kit 0) show no hit marker, as in the game's templates.
    static std::string tool(const std::string& name, float x, float y, int kitKind,
                            bool drag = true, const std::string& type = "RecordingTool") {
        return R"({ "name": ")" + name + R"(", "rect": { "anchoredPosition": [)" + num(x) + ", " +
               num(y) + R"(], "sizeDelta": [200, 200] }, "components": [
            { "type": "Image" }, { "type": "CanvasGroup" },
            { "type": "Animator", "controller": "SalonTool" },
            { "type": ")" +
               type + R"(", "ObjectName": ")" + name + R"(", "CrashObject": "./Crash" },
            { "type": "DragDrop", "TouchEnable": true, "DragEnable": )" +
               (drag ? "true" : "false") + R"(, "ShowsHitMarker": )" +
               (kitKind == 0 ? "false" : "true") + R"(, "crashObject": "./Sensor" } ],
          "children": [
            { "name": "Sensor", "rect": { "sizeDelta": [60, 60] }, "components": [
                { "type": "BoxCollider2D", "isTrigger": true, "size": [60, 60] },
                { "type": "KitScript", "KitGroupKind": )" +
               std::to_string(kitKind) + R"( } ] },
            { "name": "Crash", "rect": { "anchoredPosition": [0, -80], "sizeDelta": [10, 10] } } ] })";
    }

    // A hair zone of five grades; every piece a 1.6-unit trigger box around (0, 2).
    static std::string zone(const std::string& name, const std::string& kind) {
        std::string grades, refs;
        for (int g = 0; g < 5; ++g) {
            std::string n = "G" + std::to_string(g);
            grades += std::string(g ? "," : "") + R"({ "name": ")" + n +
                      R"(", "children": [ { "name": "Piece", "transform": { "position": [0, 1.8] },
                        "components": [ { "type": "SpriteRenderer" }, { "type": "HairScript" },
                          { "type": "BoxCollider2D", "isTrigger": true, "size": [1.6, 1.6] } ] } ] })";
            refs += std::string(g ? "," : "") + "\"./" + n + "\"";
        }
        return R"({ "name": ")" + name + R"(", "components": [ { "type": "HairManagerScript",
            "HairKind": ")" +
               kind + R"(", "HairObjects": [)" + refs + R"(] } ], "children": [)" + grades + "] }";
    }

    static std::string spot(const std::string& name, float x, float y) {
        return R"({ "name": ")" + name + R"(", "tag": "Pos", "transform": { "position": [)" +
               num(x) + ", " + num(y) + R"(] }, "components": [
                { "type": "BoxCollider2D", "isTrigger": true, "size": [1, 1] },
                { "type": "ShampooPosScript", "paticleObjects": ["SalonFx0", "SalonFx1", "SalonFx2"] } ] })";
    }

    void writeFiles() {
        write("animations/SalonTool.json", R"({ "layers": [ { "name": "Base", "states": [
            { "name": "init", "clip": "init" }, { "name": "run", "clip": "run" },
            { "name": "shake", "clip": "shake" }, { "name": "stop", "clip": "stop" } ] } ],
            "clips": { "init": { "length": 0 }, "run": { "length": 0 },
                       "shake": { "length": 1, "loop": true }, "stop": { "length": 0.1 } } })");
        write("animations/SalonPopup.json", R"({ "layers": [ { "name": "Base", "states": [
            { "name": "idle", "clip": "idle" }, { "name": "open", "clip": "open" },
            { "name": "close", "clip": "close" } ] } ],
            "clips": { "idle": { "length": 0 }, "open": { "length": 0.3 },
              "close": { "length": 0.3, "events": [ { "time": 0.3, "method": "AniEnd" } ] } } })");
        for (int k = 0; k < 3; ++k)
            write("prefabs/SalonFx" + std::to_string(k) + ".json",
                  R"({ "name": "Fx)" + std::to_string(k) + R"(" })");
        write("prefabs/SalonHair.json", R"({ "name": "SalonHair", "components": [
            { "type": "HairMainScript", "styleName": "Test", "HairObjects": ["./Front", "./Back"] } ],
          "children": [ )" + zone("Front", "FRONT") +
                                            "," + zone("Back", "BACK") + R"(,
            { "name": "Shampoo", "children": [ )" +
                                            spot("Spot0", -3, -3) + "," + spot("Spot1", 3, -3) +
                                            R"(,
                { "name": "NotASpot" } ] } ] })");
    }

    std::string sceneObjects() {
        std::string popups;
        for (int i = 0; i < 3; ++i)
            popups +=
                R"(, { "name": "Popup)" + std::to_string(i) + R"(", "active": false, "rect": {},
                "components": [ { "type": "Animator", "controller": "SalonPopup" },
                                { "type": "TestKitPopup" } ] })";
        return R"(
        { "template": "Services" },
        { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -10] },
          "components": [ { "type": "Camera", "orthographicSize": 9.6 } ] },
        { "name": "MainObject" },
        { "name": "Chair0" }, { "name": "Chair1", "active": false },
        { "name": "BG", "components": [ { "type": "SpriteRenderer", "sprite": "Backgrounds/Salon" } ] },
        { "name": "EndingBG", "active": false },
        { "name": "Scissors", "active": true },
        { "name": "Ready" },
        { "name": "MainGameManager", "tag": "MainGameManager", "components": [ { "type": "MainGameScript",
            "styleObjects": ["SalonHair"], "ScissorsObject": "Scissors", "readyKitObject": "Ready",
            "chairObjects": ["Chair0", "Chair1"], "BGObject": "BG", "EndingBGObject": "EndingBG",
            "KitObjects": ["MainCanvas/KitTable0", "MainCanvas/KitTable1"],
            "BtnKitNext": "MainCanvas/BtnKitNext", "BtnKitPrev": "MainCanvas/BtnKitPrev",
            "checkObject": ["MainCanvas/Check0", "MainCanvas/Check1", "MainCanvas/Check2"],
            "kitPopups": ["MainCanvas/Popup0", "MainCanvas/Popup1", "MainCanvas/Popup2"],
            "popupStoreExit": "MainCanvas/PopupStoreExit", "TouchEffect": "MainCanvas/TouchEffect",
            "ResultBtnObject": "MainCanvas/Result", "resultButtons": ["MainCanvas/Result"],
            "crashPointEffect": "Salon/CrashPoint" } ] },
        { "name": "MainCanvas", "rect": {}, "components": [
            { "type": "Canvas", "renderMode": 1, "worldCamera": "Main Camera" },
            { "type": "CanvasScaler", "referenceResolution": [1280, 1920], "matchWidthOrHeight": 1 } ],
          "children": [
            { "name": "KitTable0", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              "components": [ { "type": "Animator", "controller": "KitTable" },
                { "type": "KitTableScript", "kitObjects": ["./Shampoo", "./Shower", "./Dryer"] } ],
              "children": [ { "name": "Shelf", "rect": {} }, )" +
               tool("Shampoo", -400, -700, 0) + "," + tool("Shower", 0, -700, 0, false) + "," +
               tool("Dryer", 400, -700, 0, false) + R"( ] },
            { "name": "KitTable1", "active": false,
              "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              "components": [ { "type": "Animator", "controller": "KitTable" },
                { "type": "KitTableScript", "kitObjects": ["./Scissors", "./Comb"] } ],
              "children": [ { "name": "Shelf", "rect": {} }, )" +
               tool("Scissors", -400, -700, 1) + "," + tool("Comb", 0, -700, 1, false) + "," +
               tool("Plain", 400, -700, 1, true, "PlainTool") + "," +
               tool("Idle", 400, -400, 1, true, "IdleTool") + R"( ] },
            { "name": "BtnKitNext", "active": false, "rect": {} },
            { "name": "BtnKitPrev", "rect": {} },
            { "name": "Check0", "active": false, "rect": {} },
            { "name": "Check1", "active": false, "rect": {} },
            { "name": "Check2", "active": false, "rect": {} },
            { "name": "TouchEffect", "active": false, "rect": {} },
            { "name": "Result", "active": false, "rect": {} },
            { "name": "PopupStoreExit", "active": false, "rect": {},
              "components": [ { "type": "PopupStoreExitScript" } ] } )" +
               popups + " ] }";
    }

    // Loads the small salon; the stage is set on the surviving game state first.
    void loadSalon(int stage = 0) {
        std::string err;
        write("scenes/Salon.json", "{ \"objects\": [" + sceneObjects() + "] }");
        if (GameManager* gm = GameManager::Instance()) gm->GameStage = stage;
        ASSERT_TRUE(host->loadScene("Salon", &err)) << err;
        host->step();
    }

    MainGameScript* mgs() { return findComponent<MainGameScript>("MainGameManager"); }
    GameObject* object(const std::string& path) {
        GameObject* canvas = find("MainCanvas");
        if (Transform* t = canvas ? canvas->transform().find(path) : nullptr)
            return &t->gameObject();
        return find(path);
    }
    GameObject* hair() { return mgs()->curHairObject.get(); }
    GameObject* hairPart(const std::string& path) {
        Transform* t = hair() ? hair()->transform().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    RecordingTool* toolAt(const std::string& path) {
        GameObject* o = object(path);
        return o ? o->getComponent<RecordingTool>() : nullptr;
    }
    DragDrop* dragAt(const std::string& path) {
        GameObject* o = object(path);
        return o ? o->getComponent<DragDrop>() : nullptr;
    }
    bool active(const std::string& path) {
        GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    std::string stateOf(GameObject* o) {
        auto* a = o ? o->getComponent<Animator>() : nullptr;
        if (!a) return "";
        for (const char* s :
             {"init", "run", "shake", "stop", "idle", "open", "close", "centerleft", "rightcenter"})
            if (a->getCurrentAnimatorStateInfo(0).isName(s)) return s;
        return "?";
    }
    // Screen pixel of a world point.
    Vec2 screenOf(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vec2 screenOf(GameObject* o) { return screenOf(o->transform().position()); }
    // A drag path from `from` to `to` in `steps` moves.
    static std::vector<Vec2> path(Vec2 from, Vec2 to, int steps = 10, int hold = 0) {
        std::vector<Vec2> p{from};
        for (int i = 1; i <= steps; ++i)
            p.push_back(from + (to - from) * (float(i) / steps));
        for (int i = 0; i < hold; ++i)
            p.push_back(to);
        return p;
    }
    int played(const std::string& clip) {
        int n = 0;
        for (auto& e : engine().audio()->log())
            n += (e.action == AudioAction::Play || e.action == AudioAction::PlayOneShot) &&
                 e.clip == clip;
        return n;
    }
};

}  // namespace quorvel::testing
