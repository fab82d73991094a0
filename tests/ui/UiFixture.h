/*
 * Lets a test drive pointer input and check the result as an ordered list of strings. SetUp
 * empties the shared log, registers the component types, then starts the host and installs the UI
 * events on its engine. overlayCanvas and probeImage build scene text that nests: images go in as
 * a canvas's children, and the probes on them write to the log.
 */
#pragma once
// A headless game with the UI event system on a 640 × 960 screen and a temporary resource
// folder for small scene files. PointerProbe records the pointer events its object receives;
// Receiver has methods for bindings to call.

#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvel::testing {

// The log outlives a single test, so SetUp clears it; otherwise a test would see the entries of
// the one before.
inline std::vector<std::string>& uiLog() {
    static std::vector<std::string> log;
    return log;
}

class PointerProbe : public Behaviour, public PointerClickHandler {
public:
    bool handlesPointer() const override { return true; }
    void OnPointerDown(PointerEventData&) override { note("down"); }
    void OnPointerUp(PointerEventData&) override { note("up"); }
    void OnBeginDrag(PointerEventData&) override { note("beginDrag"); }
    // The x position is cut to a whole number, so 320.7 is logged as "drag 320".
    void OnDrag(PointerEventData& e) override { note("drag " + std::to_string(int(e.position.x))); }
    void OnEndDrag(PointerEventData&) override { note("endDrag"); }
    void OnDrop(PointerEventData&) override { note("drop"); }
    void OnPointerClick(PointerEventData&) override { note("click"); }

private:
    // Entries read object:event, so a click on an object called A gives "A:click".
    void note(const std::string& what) { uiLog().push_back(name() + ":" + what); }
};

class Receiver : public Behaviour {
public:
    std::vector<std::string> calls;
    void hello() { calls.push_back("hello"); }
    void pick(int i) { calls.push_back("pick " + std::to_string(i)); }
    // std::to_string writes six decimals: 0.5 is recorded as "level 0.500000".
    void level(float f) { calls.push_back("level " + std::to_string(f)); }
};

// An overlay canvas (no scaler: one canvas unit per pixel) holding `children`.
inline std::string overlayCanvas(const std::string& name, int sortingOrder,
                                 const std::string& children) {
    // The children are pasted unchanged between the brackets, so several need commas between them,
    // and an empty string gives an empty list.
    return R"({ "name": ")" + name + R"(", "rect": {}, "components": [ { "type": "Canvas",
        "sortingOrder": )" +
           std::to_string(sortingOrder) + R"( } ], "children": [ )" + children + " ] }";
}
// A probed image of `size` canvas units at `pos` from the canvas centre.
inline std::string probeImage(const std::string& name, Vec2 pos = {0, 0}, Vec2 size = {200, 200},
                              const std::string& extra = "") {
    // `extra` follows the last component directly, so it must start with a comma, as in `, {
    // "type": "Button" }`.
    return R"({ "name": ")" + name + R"(", "rect": { "anchoredPosition": [)" +
           std::to_string(pos.x) + ", " + std::to_string(pos.y) + R"(], "sizeDelta": [)" +
           std::to_string(size.x) + ", " + std::to_string(size.y) +
           R"(] }, "components": [ { "type": "Image" }, { "type": "PointerProbe" } )" + extra +
           "] }";
}

class UiTest : public GameFixture {
protected:
    // Half of the screen size set in SetUp; the two must change together.
    static constexpr Vec2 kCentre{320, 480};

    void SetUp() override {
        GameFixture::SetUp();
        uiLog().clear();
        registerEngineTypes(registry);
        // Comes after registerEngineTypes so that a Text registered there is kept.
        if (!registry.find("Text")) registry.type<Text>("Text").field("text", &Text::text);
        registry.type<PointerProbe>("PointerProbe");
        registry.type<Receiver>("Receiver")
            .method("hello", &Receiver::hello)
            .method("pick", &Receiver::pick)
            .method("level", &Receiver::level);
        HeadlessHost::Config c;
        c.resourceRoots = {root.string()};
        c.screenSize = {640, 960};
        startHost(c);
        installUiEvents(engine());
    }
};

}  // namespace quorvel::testing
