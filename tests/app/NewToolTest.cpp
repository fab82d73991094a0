// A styling tool added as data only (its template and its place on the styling table, with a
// type of the test's own) is played by the built-in player and checked by the monkey's checks,
// with no list of tools to edit anywhere.
#include "app/AutoPlayer.h"
#include "app/MonkeyChecks.h"
#include "salon/MainGameScript.h"
#include "tools/BaseObjectScript.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvel::testing {
namespace {

// The test's own tool: counts the hair pieces it was dropped on, then does what a tool with
// nothing to do on the hair does.
class SparkleTool : public BaseObjectScript {
public:
    static inline int acted = 0;
    void runAction(GameObject* piece) override {
        ++acted;
        BaseObjectScript::runAction(piece);
    }
};

const char* const kSparkleTemplate = R"({
 "name": "Sparkle", "layer": "UI",
 "rect": { "sizeDelta": [100, 40], "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5] },
 "components": [
  { "type": "CanvasGroup" },
  { "type": "Animator", "controller": "Tool" },
  { "type": "DragDrop", "TouchEnable": true, "DragEnable": true, "crashObject": "./Sensor" },
  { "type": "SparkleTool", "ObjectName": "Sparkle", "imgObject": "./Image",
    "CrashObject": "./CrashObject" } ],
 "children": [
  { "name": "Image", "rect": { "sizeDelta": [100, 40] },
    "components": [ { "type": "Image", "sprite": "Tools/Growth" } ] },
  { "name": "Sensor", "layer": "Tool", "rect": { "anchoredPosition": [0, -20], "sizeDelta": [10, 10] },
    "components": [ { "type": "BoxCollider2D", "isTrigger": true, "size": [56, 56] },
                    { "type": "KitScript", "KitGroupKind": 1 } ] },
  { "name": "CrashObject", "rect": { "anchoredPosition": [0, -20], "sizeDelta": [10, 10] } } ]
})";

// Between the styling table's two rows of tools, after the others.
const char* const kSparkleOnTheTable = R"({ "template": "Tools/Sparkle", "name": "Sparkle",
  "rect": { "anchoredPosition": [0, -715], "sizeDelta": [100, 40],
            "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5] } },
)";

class NewToolTest : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        registry.type<SparkleTool>("SparkleTool").base<BaseObjectScript>();
        write("prefabs/Tools/Sparkle.json", kSparkleTemplate);
        // The game's salon with one more row in its styling table.
        std::ifstream in(std::filesystem::path(QUORVEL_RESOURCE_DIR) / "scenes" /
                         "MainGameScene.json");
        std::stringstream scene;
        scene << in.rdbuf();
        std::string text = scene.str();
        size_t last = text.find("\"template\": \"Tools/HeadbandKit\"");
        ASSERT_NE(last, std::string::npos);
        size_t entry = text.rfind('{', last);
        text.insert(entry, kSparkleOnTheTable);
        write("scenes/MainGameScene.json", text);
        startHost();
        SparkleTool::acted = 0;
    }
};

TEST_F(NewToolTest, TheBuiltInPlayerPlaysItAndTheMonkeysChecksHold) {
    ASSERT_TRUE(openScene("MainGameScene"));
    auto* mg = findComponent<MainGameScript>("MainGameManager");
    ASSERT_NE(mg, nullptr);
    ASSERT_NE(at("MainCanvas/KitTable1/Sparkle"), nullptr);
    AutoPlayer player(engine(), 5);
    host->inputFeed = [&](std::vector<InputEvent>& ev) { player.feed(ev); };
    MonkeyChecks checks(engine());
    for (int frame = 0; frame < 9000 && SparkleTool::acted == 0; ++frame) {
        host->step();
        auto failure = checks.afterFrame();
        ASSERT_FALSE(failure) << failure->invariant << " at frame " << frame;
    }
    EXPECT_GT(SparkleTool::acted, 0) << "the built-in player never used the new tool";
    EXPECT_GT(checks.checksMade(), 0u);
}

}  // namespace
}  // namespace quorvel::testing
