#pragma once
// A small salon for the controller, drag and kit tests, read from tests/data/salon: the services,
// a camera, the controller, a tiny hairstyle (front and back zones of five grades, two foam
// spots), the two kit tables (the real slide animations) with recording tools, three item popups
// and the store-exit popup.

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
    // Names in call order from the five overrides below; nothing here clears the list, so counts
    // run over the tool's whole life.
    std::vector<std::string> calls;
    std::vector<Handle<GameObject>> acted;
    void touchEvent() override { calls.push_back("touch"); }
    void startParticle() override { calls.push_back("startParticle"); }
    void stopParticle() override { calls.push_back("stopParticle"); }
    void nextStep() override { calls.push_back("nextStep"); }
    // Both lists are filled before AniEnd, so whatever the end of the action triggers already
    // finds this drop recorded. acted gets one piece per "runAction" entry.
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
    // Calls neither the base action nor AniEnd, so a drop on hair gets no end from here.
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
        dataRoots = {testData("salon")};
        startHost();
    }

    // Loads the small salon (tests/data/salon/scenes/Salon.json); the stage is set on the
    // surviving game state first.
    void loadSalon(int stage = 0) {
        if (GameManager* gm = GameManager::Instance()) gm->GameStage = stage;
        ASSERT_TRUE(openScene("Salon"));
        host->step();
    }

    MainGameScript* mgs() { return findComponent<MainGameScript>("MainGameManager"); }
    GameObject* object(const std::string& path) {
        // Paths under MainCanvas are tried first, then the whole scene, so "KitTable0/Shampoo"
        // needs no prefix and "Chair0" still works. A path found in both places gives the canvas
        // object.
        GameObject* canvas = find("MainCanvas");
        if (Transform* t = canvas ? canvas->transform().find(path) : nullptr)
            return &t->gameObject();
        return find(path);
    }
    // Needs a loaded salon, as the controller is used without a null check.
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
    // False also for a path that finds nothing and for an object under an inactive parent, such as
    // a KitTable1 tool before that table is shown.
    bool active(const std::string& path) {
        GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    // Reads layer 0 only. An empty string means no object or no Animator; "?" means a state that
    // is not on the list, so a new state has to be added here to be recognised.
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
        // Uses the camera and positions of this moment, so ask again after anything has moved. The
        // depth is dropped, as a pointer has only x and y.
        Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vec2 screenOf(GameObject* o) { return screenOf(o->transform().position()); }
    // A drag path from `from` to `to` in `steps` moves.
    static std::vector<Vec2> path(Vec2 from, Vec2 to, int steps = 10, int hold = 0) {
        // The press point comes first, so there are steps + 1 points: x from 0 to 100 in 4 steps
        // gives 0, 25, 50, 75, 100. hold then repeats the last point, which keeps the pointer
        // still for that many entries.
        std::vector<Vec2> p{from};
        for (int i = 1; i <= steps; ++i)
            p.push_back(from + (to - from) * (float(i) / steps));
        for (int i = 0; i < hold; ++i)
            p.push_back(to);
        return p;
    }
    // Counts both ways of starting a clip and skips other actions. It runs over the whole log, so
    // to test one moment compare the count before and after.
    int played(const std::string& clip) {
        int n = 0;
        for (auto& e : engine().audio()->log())
            n += (e.action == AudioAction::Play || e.action == AudioAction::PlayOneShot) &&
                 e.clip == clip;
        return n;
    }
};

}  // namespace quorvel::testing
