// The dye bottle and the accessory kits open their popups; the styling tools close them.

#include "hair/BaseKitPopupScript.h"
#include "tests/tools/ToolFixture.h"

namespace quorvel::testing {
namespace {

// Tools are tapped by calling touchEvent() directly, so these tests cover the popups and sounds
// that follow a tap and not the pointer handling before it.
class KitToolsTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        loadSalon();
    }
    std::vector<bool> open() {
        std::vector<bool> out;
        // The order follows the popup numbers: 0 is colour, 1 is headband, 2 is hairpin.
        for (int i = 0; i < 3; ++i)
            out.push_back(
                obj("Popup" + std::to_string(i))->getComponent<BaseKitPopupScript>()->bOpen);
        return out;
    }
    void tap(const std::string& name) {
        toolAt<BaseObjectScript>("KitTable1/" + name)->touchEvent();
        host->step();
    }
};

TEST_F(KitToolsTest, TapsOpenTheirPopupAndCloseTheOthers) {
    struct Case {
        const char* first;  // tapped before (or null)
        const char* tapped;
        std::vector<bool> open;              // colour, headband, hairpin
        int clicks;                          // "snd03" played by the two taps
        std::vector<std::string> then = {};  // what sounds after the clicks
    };
    const Case cases[] = {
        {"HairpinKit", "HairpinKit", {false, false, true}, 2},  // stays open
        {"HairpinKit", "HeadbandKit", {false, true, false}, 2},
        {"HairpinKit", "Dye", {true, false, false}, 2},
        {"Dye", "Dye", {true, false, false}, 2},
        {"HeadbandKit", "HairpinKit", {false, false, true}, 2},
        {"Dye", "Scissors", {false, false, false}, 1},
        {"HairpinKit", "Growth", {false, false, false}, 1},
        {"HeadbandKit", "Straightener", {false, false, false}, 1},
        {"Dye", "WaveIron", {false, false, false}, 1},
        // The comb with no colour yet: a gentle "not yet", and its notice pops up.
        {"HairpinKit", "DyeComb", {false, false, false}, 1, {"notyet", "toast"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.tapped);
        mgs()->kitPopupOpen(-1);
        host->runSeconds(0.5f);  // closings finish
        clearAudio();
        tap(c.first);
        tap(c.tapped);
        EXPECT_EQ(open(), c.open);
        host->step();  // a notice shows a frame after it is asked for
        std::vector<std::string> clicks(size_t(c.clicks), "snd03");
        clicks.insert(clicks.end(), c.then.begin(), c.then.end());
        EXPECT_EQ(effectPlays(), clicks);
    }
}

TEST_F(KitToolsTest, InitMakesTheIronsAndTonicDraggable) {
    for (const char* name : {"Growth", "Straightener", "WaveIron"}) {
        auto* drag = obj(std::string("KitTable1/") + name)->getComponent<DragDrop>();
        // The flag is cleared first so that a true value afterwards can only come from init().
        drag->DragEnable = false;
        toolAt<BaseObjectScript>(std::string("KitTable1/") + name)->init();
        EXPECT_TRUE(drag->DragEnable) << name;
    }
}

}  // namespace
}  // namespace quorvel::testing
