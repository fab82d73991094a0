#pragma once
// A small salon for tool tests, read from tests/data/tools: the services, the controller
// "MainGameManager", a camera canvas "MainCanvas" (100 canvas units a world unit) holding a
// washing table and a styling table with every tool, three kit popups, and one hair zone of four
// grades.

#include "engine/animation/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Json.h"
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
#include <fstream>
#include <string>
#include <vector>

namespace quorvel::testing {

class ToolTest : public GameFixture {
protected:
    // A tool of the test's own type on the styling table, at (x, y) from the table's right edge:
    // the tool shape of tests/data/tools (picture "./Image", contact point "./CrashObject").
    static std::string tool(const std::string& name, const std::string& type, float x = -200,
                            float y = 0) {
        Json o = {{"template", "ToolTest/Tool"},
                  {"name", name},
                  {"rect", {{"anchoredPosition", {x, y}}}},
                  {"components",
                   {{{"type", type},
                     {"ObjectName", name},
                     {"imgObject", "./Image"},
                     {"CrashObject", "./CrashObject"}}}}};
        return o.dump();
    }

    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        dataRoots = {testData("tools")};
        write(
            "Test/Square.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#f4c"/></svg>)");
        for (const char* state : {"normal", "straight", "wave1", "wave2"})
            for (int n = 1; n <= 4; ++n)
                write(
                    std::string("MainGame/Test/") + state + "/front/" + std::to_string(n) + ".svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ccc"/></svg>)");
        startHost();
    }

    // The salon of tests/data/tools/scenes/ToolSalon.json; `extraStyling` (objects separated by
    // commas) joins the styling table's tools.
    void loadSalon(const std::string& extraStyling = "") {
        std::ifstream in(testData("tools") / "scenes/ToolSalon.json");
        Json scene = Json::parse(in, nullptr, true, true);
        Json extra = Json::parse("[" + extraStyling + "]");
        for (Json& o : scene["objects"])
            if (o.value("name", "") == "MainCanvas")
                for (Json& c : o["children"])
                    if (c.value("name", "") == "KitTable1")
                        for (Json& t : extra)
                            c["children"].push_back(t);
        write("scenes/Test.json", scene.dump());
        ASSERT_TRUE(openScene("Test"));
        host->step();
        zone()->hairInit();
    }

    MainGameScript* mgs() { return find("MainGameManager")->getComponent<MainGameScript>(); }
    // The path is tried under the canvas first and under the hair zone second, so "KitTable1/Dye"
    // finds a tool and "M0" a marker. Null means neither has it.
    GameObject* obj(const std::string& path) {
        Transform* t = find("MainCanvas")->transform().find(path);
        if (!t) t = find("Zone") ? find("Zone")->transform().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // A missing object and a missing component both give null.
    template <class T>
    T* toolAt(const std::string& path) {
        GameObject* o = obj(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    HairManagerScript* zone() { return find("Zone")->getComponent<HairManagerScript>(); }
    GameObject* piece(int g) { return zone()->pieceAt(g); }
    // Gives null for an object with a plain transform, such as a hair piece or a marker.
    static RectTransform* rectOf(GameObject* o) {
        return o ? dynamic_cast<RectTransform*>(&o->transform()) : nullptr;
    }
    // A missing object or animator gives an empty name, so a comparison fails with a readable
    // message and does not crash.
    static std::string stateOf(GameObject* o) {
        auto* a = o ? o->getComponent<Animator>() : nullptr;
        return a ? a->getCurrentAnimatorStateInfo(0).name : "";
    }
    // Clip names played on the effect channel since the last clear, loops marked.
    std::vector<std::string> effectPlays() {
        // Entries keep the order of the log, and anything that is not a start is passed over. A
        // one-shot of snd08 appears as "snd08", while the same clip started with Play appears as
        // "snd08 loop".
        std::vector<std::string> out;
        for (const AudioLogEntry& e : engine().audio()->log())
            if (e.action == AudioAction::Play || e.action == AudioAction::PlayOneShot)
                out.push_back(e.clip + (e.action == AudioAction::Play ? " loop" : ""));
        return out;
    }
    // One stop anywhere since the last clear is enough, so clear the log first when only a later
    // stop should count.
    bool effectStopped() {
        for (const AudioLogEntry& e : engine().audio()->log())
            if (e.action == AudioAction::Stop) return true;
        return false;
    }
    void clearAudio() { engine().audio()->clearLog(); }
    // A drop on the hair as the drag component makes it: the controller is busy meanwhile.
    void act(BaseObjectScript* t, GameObject* piece) {
        // runAction() is called directly here, without the drag that would mark the controller
        // busy. Without this line waitHome() would find it free at once and return before the tool
        // had moved.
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
