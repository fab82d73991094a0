// The tool base: action info, the timed slide, the end of an action and the shared helpers.

#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "tests/tools/ToolFixture.h"

namespace quorvel::testing {
namespace {

// Records what AniEnd has done by the time runEnd runs.
class ProbeTool : public BaseObjectScript {
public:
    // Counts up over the tool's whole life, so tests that end several actions compare it with a
    // count taken beforehand.
    int runEnds = 0;
    // This and the next field start with the opposite of what the AniEnd test expects, so a runEnd
    // that never ran cannot pass it.
    bool effectAliveAtRunEnd = false;
    bool crashShownAtRunEnd = true;
    void runEnd() override {
        ++runEnds;
        // Both states are sampled before the base runEnd, so its own work cannot alter what is
        // recorded. A missing CrashObject counts as not shown.
        effectAliveAtRunEnd = bool(curEffect);
        crashShownAtRunEnd = CrashObject && CrashObject->activeSelf();
        BaseObjectScript::runEnd();
    }
};

class BaseObjectScriptTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // The type must be registered before the salon loads, because the scene names it as a
        // component.
        registry.type<ProbeTool>("ProbeTool").base<BaseObjectScript>();
        loadSalon(tool("Probe", "ProbeTool", -200, -400));
    }
    // Looked up by path on each call, so no pointer is held between loads.
    ProbeTool* probe() { return toolAt<ProbeTool>("KitTable1/Probe"); }
    RectTransform* probeRect() { return rectOf(obj("KitTable1/Probe")); }
};

TEST_F(BaseObjectScriptTest, StartUpFindsControllerAndCanvas) {
    ProbeTool* p = probe();
    ASSERT_NE(p, nullptr);
    // The tool found the scene's controller by itself; the test assigns nothing.
    EXPECT_EQ(p->bms.get(), mgs());
    ASSERT_TRUE(p->mainCanvas);
    EXPECT_FLOAT_EQ(p->PixelsPerUnit, 100);
    EXPECT_NEAR(p->getCanvasSize().x, 1280, 0.5f);
    EXPECT_NEAR(p->getCanvasSize().y, 1920, 0.5f);
    // The first child's rectangle, not the tool's own.
    EXPECT_EQ(p->getSize(), (Vec2{120, 140}));
    // World to canvas units from the centre: one world unit is 100 units.
    Vec2 c = p->getCanvastoWrold({2, -1.5f});
    EXPECT_NEAR(c.x, 200, 0.5f);
    EXPECT_NEAR(c.y, -150, 0.5f);
}

TEST_F(BaseObjectScriptTest, ActionInfoCommands) {
    struct Case {
        const char* msg;
        bool resized;       // the picture took its sprite's size (100 x 100)
        bool animatorOn;    // after the command, starting from an enabled animator
        const char* sound;  // effect sound the scene manager played, if any
    };
    // Names are case-sensitive: "OFF" and "Object" change nothing. An extra field after imagesize
    // is ignored, and a command with its last field missing or an unknown verb has no effect.
    const Case cases[] = {
        {"object/imagesize", true, true, nullptr},
        {"object/imagesize/extra", true, true, nullptr},
        {"Object/imagesize", false, true, nullptr},  // not a tool command: an action message
        {"object/animator/off", false, false, nullptr},
        {"object/animator/on", false, true, nullptr},
        {"object/animator/OFF", false, true, nullptr},
        {"object/animator", false, true, nullptr},
        {"object", false, true, nullptr},
        {"object/spin/off", false, true, nullptr},
        // A bar after a tool command becomes part of its last field.
        {"object/animator/off|snd/snd03/1/1/0", false, true, nullptr},
        {"snd/snd03/1/1/0", false, true, "snd03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        RectTransform* img = rectOf(obj("KitTable1/Probe/Image"));
        // Differs from the sprite's 100 × 100, so a resize shows. Size, animator and audio log are
        // all reset, since an earlier case may have changed them.
        img->sizeDelta = {120, 140};
        auto* anim = obj("KitTable1/Probe")->getComponent<Animator>();
        anim->setEnabled(true);
        clearAudio();
        probe()->setActionInfo(c.msg);
        host->step();
        EXPECT_EQ(img->sizeDelta == (Vec2{100, 100}), c.resized);
        EXPECT_EQ(anim->enabled(), c.animatorOn);
        std::vector<std::string> plays = effectPlays();
        // The failure message is built only when the check fails, so front() is not called on an
        // empty list.
        if (c.sound)
            EXPECT_EQ(plays, std::vector<std::string>{c.sound});
        else
            EXPECT_TRUE(plays.empty()) << plays.front();
    }
}

TEST_F(BaseObjectScriptTest, AnimatorOffFreezesUntilPlayAniWakesIt) {
    GameObject* t = obj("KitTable1/Probe");
    auto* anim = t->getComponent<Animator>();
    probe()->setPlayAni("run", -1, 1);
    host->step(3);
    probe()->setActionInfo("object/animator/off");
    float frozen = anim->getCurrentAnimatorStateInfo(0).normalizedTime;
    // Five frames would move a running animation on; the time must be exactly as it was.
    host->step(5);
    EXPECT_FLOAT_EQ(anim->getCurrentAnimatorStateInfo(0).normalizedTime, frozen);
    // Playing an animation switches the animator back on, and the new state holds at once, before
    // any frame runs.
    probe()->setPlayAni("stop", -1, 1);
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(stateOf(t), "stop");
    host->step(2);
    // A time above 0 shows that the animation advances and was not merely selected.
    EXPECT_GT(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(BaseObjectScriptTest, RunEndShowsTheLastFrameOfStopOnlyWhenTheControllerHasIt) {
    GameObject* t = obj("KitTable1/Probe");
    auto* anim = t->getComponent<Animator>();
    probe()->setPlayAni("run", -1, 1);
    probe()->runEnd();
    EXPECT_EQ(stateOf(t), "stop");
    // A normalized time of 1 is the end of the animation, so the tool rests in its final pose
    // without playing through it.
    EXPECT_FLOAT_EQ(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 1);

    DataError err;
    // With this controller runEnd leaves the current state alone, as the last check shows.
    anim->controller = loadController("TestNoStop", err);
    ASSERT_TRUE(anim->controller) << err.message;
    probe()->setPlayAni("run", -1, 1);
    host->step(2);
    probe()->runEnd();
    EXPECT_EQ(stateOf(t), "run");
}

TEST_F(BaseObjectScriptTest, SlideMovesAtSpeedAndEndsWithinOneUnit) {
    struct Case {
        Vec2 offset;
        float speed;
        int framesToArrive;  // at 60 frames a second; the long slides within one frame
    };
    // The frame counts are distance over speed at 60 frames a second: 50 / 100 is 0.5 s or 30
    // frames. At speed 100 one frame covers about 1.7 units, so an offset of 1 is reached in the
    // first.
    const Case cases[] = {
        {{0.5f, -0.5f}, 100, 1},  // already there: AniEnd on the first step
        {{0, -1}, 100, 1},
        {{0, -50}, 100, 30},  // half a second
        {{120, 0}, 60, 120},  // two seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesToArrive);
        RectTransform* r = probeRect();
        // The end of the previous slide sends the tool home, so each case sets its start again.
        r->anchoredPosition = {-200, -400};
        const int before = probe()->runEnds;
        probe()->startObjectMove(&r->gameObject(), r->anchoredPosition + c.offset, c.speed);
        int frames = 0;
        // The limit is far above the longest case of 120 frames; a slide that never ends fails the
        // checks below instead of hanging.
        while (probe()->runEnds == before && frames < 400) {
            host->step();
            ++frames;
        }
        if (c.framesToArrive == 1)
            EXPECT_EQ(frames, 1);
        else
            EXPECT_NEAR(frames, c.framesToArrive, 1);
        // Never past the target.
        Vec2 d = r->anchoredPosition - (Vec2{-200, -400} + c.offset);
        EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), 1.0f);
        // Lets the controller leave RUNNING, so that the action just ended does not run into the
        // next case.
        host->stepUntil(
            [&] { return mgs()->mainGameState != MainGameScript::MAINGAMESTATE::RUNNING; });
    }
}

TEST_F(BaseObjectScriptTest, SlideStandsStillWhileTheGameTimeIsStopped) {
    RectTransform* r = probeRect();
    r->anchoredPosition = {-200, -400};
    const int before = probe()->runEnds;
    // 50 units at 100 a second take about 30 frames, so the ten below leave the slide a third of
    // the way along.
    probe()->startObjectMove(&r->gameObject(), {-200, -450}, 100);
    host->step(10);
    const Vec2 at = r->anchoredPosition;
    EXPECT_LT(at.y, -400);
    engine().setTimeScale(0);  // a popup is open
    // Frames keep running while game time stands still, so a slide that ignored the time scale
    // would move here.
    host->runSeconds(1);
    EXPECT_EQ(r->anchoredPosition, at);
    EXPECT_EQ(probe()->runEnds, before);
    engine().setTimeScale(1);
    // The slide goes on from where it stood and still ends its action.
    EXPECT_TRUE(host->stepUntil([&] { return probe()->runEnds > before; }, 60));
}

TEST_F(BaseObjectScriptTest, AniEndRunsRunEndFirstThenClearsEffectShowsContactAndGoesHome) {
    ProbeTool* p = probe();
    GameObject* t = obj("KitTable1/Probe");
    // Taken before the tool is moved, to compare with at the end.
    const Vec3 home = t->transform().position();
    GameObject* effect = engine().createObject("Fx");
    p->curEffect = effect;
    // Hidden first, so that its showing again can only come from AniEnd; the tool is likewise
    // moved away so its return can be seen.
    obj("KitTable1/Probe/CrashObject")->setActive(false);
    rectOf(t)->anchoredPosition = {-500, 200};
    p->AniEnd();
    // No frame has run yet, so AniEnd calls runEnd directly, and CrashObject is shown by the time
    // it returns.
    EXPECT_EQ(p->runEnds, 1);
    EXPECT_TRUE(p->effectAliveAtRunEnd);
    EXPECT_FALSE(p->crashShownAtRunEnd);
    EXPECT_TRUE(obj("KitTable1/Probe/CrashObject")->activeSelf());
    // The effect is checked a frame later; the handle then reads as empty.
    host->step();
    EXPECT_FALSE(p->curEffect);
    // The way home may take several frames, so this waits for the position instead of checking it
    // at once.
    ASSERT_TRUE(host->stepUntil([&] {
        Vec3 d = t->transform().position() - home;
        return std::fabs(d.x) + std::fabs(d.y) < 0.01f;
    }));
}

TEST_F(BaseObjectScriptTest, DragSwitches) {
    auto* drag = obj("KitTable1/Probe")->getComponent<DragDrop>();
    // Two separate switches: changeDragOpt sets DragEnable and leaves the component enabled, while
    // changeDrag enables or disables the component itself.
    probe()->changeDragOpt(false);
    EXPECT_FALSE(drag->DragEnable);
    EXPECT_TRUE(drag->enabled());
    probe()->changeDrag(false);
    EXPECT_FALSE(drag->enabled());
    probe()->changeDrag(true);
    probe()->changeDragOpt(true);
    EXPECT_TRUE(drag->enabled());
    EXPECT_TRUE(drag->DragEnable);
    // Without a drag component nothing happens and nothing breaks.
    destroy(drag);
    // The destroyed component is gone after this frame, and `drag` must not be used any more.
    host->step();
    probe()->changeDragOpt(false);
    probe()->changeDrag(false);
    // An action still ends normally without a drag component. This is the test's only AniEnd,
    // hence the count of 1.
    probe()->AniEnd();
    EXPECT_EQ(probe()->runEnds, 1);
}

}  // namespace
}  // namespace quorvel::testing
