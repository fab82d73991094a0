// The frame order, time, routines, activation and destruction, through the headless host.
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

// Runs the engine through a headless host, one step at a time, and checks which hooks and routines
// ran and in what order. Recorder components and small local behaviours append lines to one log,
// which the tests compare with an expected sequence, while other tests compare counters that the
// hooks or routines raise. The log is reached through this global pointer, which the fixture sets
// before it builds a host and clears only after the host is gone. Objects are mostly built
// inactive, labelled and then activated, since activation runs the first hooks at once.
std::vector<std::string>* gLog = nullptr;
// Without a fixture's log the line is dropped, so a hook that runs outside a test's lifetime does
// no harm here.
void note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// Overrides every frame hook, so one Recorder is visited in every pass. The label is read when a
// hook runs, so it must be set before activation or Awake is logged under the default "r".
class Recorder : public Behaviour {
public:
    std::string label = "r";
    void Awake() override { note(label + ".Awake"); }
    void OnEnable() override { note(label + ".OnEnable"); }
    void Start() override { note(label + ".Start"); }
    void FixedUpdate() override { note(label + ".FixedUpdate"); }
    void Update() override { note(label + ".Update"); }
    void LateUpdate() override { note(label + ".LateUpdate"); }
    void OnPostRender() override { note(label + ".OnPostRender"); }
    void OnDisable() override { note(label + ".OnDisable"); }
    void OnDestroy() override { note(label + ".OnDestroy"); }

    // Routines of its own, as every component writes them.
    Routine waitsOnce(int kind) {
        // Each kind suspends once on a different wait, so the position of its line in the log
        // shows where in the frame that wait resumes. Any other kind finishes without waiting.
        switch (kind) {
            case 0:
                co_await NextFrame{};
                note("routine.NextFrame");
                break;
            case 1:
                co_await EndOfFrame{};
                note("routine.EndOfFrame");
                break;
            case 2:
                co_await AfterPhysicsStep{};
                note("routine.AfterPhysicsStep");
                break;
        }
    }
    // Never ends by itself, so something has to stop it. The counter belongs to the caller and is
    // written on each resume, so it must outlive the last step that can resume the loop.
    Routine ticker(int* count, float interval) {
        for (;;) {
            co_await WaitSeconds{interval};
            ++*count;
        }
    }
    Routine stopsItself(int* after) {
        co_await NextFrame{};
        // The routine stops itself while its own body is still running. The body goes on to the
        // next co_await, suspends there and is not resumed, so the increment below is not reached.
        stopAllCoroutines();
        co_await NextFrame{};
        ++*after;
    }
};

struct Fixture : ::testing::Test {
    Registry registry;
    std::vector<std::string> log;
    std::unique_ptr<HeadlessHost> host;
    void SetUp() override {
        gLog = &log;
        registerEngineTypes(registry);
        registry.type<Recorder>("Recorder").field("label", &Recorder::label);
        HeadlessHost::Config c;
        c.frameTime = 0.02f;  // one physics step per frame
        host = std::make_unique<HeadlessHost>(registry, c);
    }
    void TearDown() override {
        // The host goes first, while gLog still points at a live vector, because tearing down the
        // scene can run OnDisable and OnDestroy hooks that log.
        host.reset();
        gLog = nullptr;
    }
    Engine& engine() { return host->engine(); }
    // The object is switched off before the component is added, so Awake and OnEnable wait for the
    // second setActive and log the right label. The caller gets the GameObject as well if it
    // passes a place for it.
    Recorder* spawn(const std::string& label, GameObject** out = nullptr) {
        GameObject* go = engine().createObject(label);
        go->setActive(false);
        auto* r = go->addComponent<Recorder>();
        r->label = label;
        go->setActive(true);
        if (out) *out = go;
        return r;
    }
};

TEST_F(Fixture, OneFrameRunsItsStepsInOrder) {
    Recorder* r = spawn("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));  // woken at once
    log.clear();
    // Started in the order NextFrame, EndOfFrame, AfterPhysicsStep, yet they resume in the order
    // of the frame: after FixedUpdate, between Update and LateUpdate, and after OnPostRender. The
    // start order therefore has no say in the result.
    r->startCoroutine(r->waitsOnce(0));
    r->startCoroutine(r->waitsOnce(1));
    r->startCoroutine(r->waitsOnce(2));
    host->step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "routine.AfterPhysicsStep",
                                             "a.Update", "routine.NextFrame", "a.LateUpdate",
                                             "a.OnPostRender", "routine.EndOfFrame"}));
}

TEST_F(Fixture, AComponentMadeDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GameObject* go = Engine::current()->createObject("late");
            go->setActive(false);
            go->addComponent<Recorder>()->label = "late";
            go->setActive(true);
        }
    };
    GameObject* go = engine().createObject("s");
    go->addComponent<Spawner>();
    host->step();
    // Activation wakes the new component inside the spawner's Update, but none of its Start,
    // Update, LateUpdate or OnPostRender follows in that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    log.clear();
    host->step();
    EXPECT_EQ(log[0], "late.Start");
    // Index 1 is the FixedUpdate line, as the physics step runs between Start and Update.
    EXPECT_EQ(log[2], "late.Update");
}

// A popup switched back on by its manager must not see the key press that opened it.
TEST_F(Fixture, AComponentSwitchedBackOnDuringAFrameWaitsForTheNextFrame) {
    struct Opener : Behaviour {
        Handle<GameObject> target;
        bool open = false;
        void Update() override {
            if (open && target) target->setActive(true);
            open = false;
        }
    };
    // The opener is created before the popup, so its Update comes first in the pass. Without the
    // wait for the next frame, the popup's own Update would still follow in the same frame.
    GameObject* go = engine().createObject("opener");
    auto* opener = go->addComponent<Opener>();
    GameObject* popup = nullptr;
    spawn("p", &popup);
    // The popup has to get its Start out of the way here, or it would appear among the lines
    // expected after the reopening.
    host->step();  // both started
    popup->setActive(false);
    log.clear();

    opener->target = Handle<GameObject>(popup);
    opener->open = true;
    host->step();
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable"}));
    log.clear();
    host->step();
    EXPECT_EQ(log, (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.LateUpdate",
                                             "p.OnPostRender"}));
}

TEST_F(Fixture, ExecutionOrderDecidesWhoRunsFirst) {
    struct Early : Recorder {};
    // "plain" is created first, so creation order alone would start it first. Only the -10 puts
    // "early" ahead.
    registry.type<Early>("Early").base<Recorder>().executionOrder(-10);
    spawn("plain");
    GameObject* go = engine().createObject("e");
    // The same steps as spawn, written out because spawn can only add a plain Recorder.
    go->setActive(false);
    go->addComponent<Early>()->label = "early";
    go->setActive(true);
    log.clear();
    host->step();
    EXPECT_EQ(log[0], "early.Start");
    EXPECT_EQ(log[1], "plain.Start");
}

// Each type is visited only in the passes it has a hook for, and the passes still run in
// execution order, then creation order, whichever types sit out.
struct UpdatesOnly : Behaviour {
    std::string label;
    void Update() override { note(label + ".Update"); }
};
struct LatesOnly : Behaviour {
    std::string label;
    void LateUpdate() override { note(label + ".LateUpdate"); }
};
// Start is not one of the passes, so this type is in none of them and must still be started.
struct NoFrameHooks : Behaviour {
    std::string label;
    void Start() override { note(label + ".Start"); }
};
struct InheritsUpdate : UpdatesOnly {};  // the hook comes from its base
struct AddsFixed : NoFrameHooks {        // its base has none, it has one
    void FixedUpdate() override { note(label + ".FixedUpdate"); }
};

// Calling the base hook from an override is harmless: the type keeps its passes, whether its
// behaviours come from code or from data.
struct CallsBaseHooks : Behaviour {
    int updates = 0, lates = 0;
    void Update() override {
        // The base is called before the count here and after it in LateUpdate, so both orders are
        // covered.
        Behaviour::Update();
        ++updates;
    }
    void LateUpdate() override {
        ++lates;
        Behaviour::LateUpdate();
    }
};
// A separate type, so that this one is registered while its base, added straight from code, is
// not.
struct CallsBaseHooksFromData : CallsBaseHooks {};

TEST_F(Fixture, AHookThatCallsTheBaseStaysInItsPass) {
    registry.type<CallsBaseHooksFromData>("CallsBaseHooksFromData");
    auto* fromCode = engine().createObject("code")->addComponent<CallsBaseHooks>();
    const TypeInfo* t = registry.find<CallsBaseHooksFromData>();
    ASSERT_NE(t, nullptr);
    // As the scene loader makes them: by the registry, from the type's name.
    std::unique_ptr<Object> made = registry.create(*t);
    // Ownership moves from the Object pointer to a Component pointer. The downcast holds because
    // the registry made the object from the TypeInfo of a component type.
    std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
    auto* fromData = static_cast<CallsBaseHooks*>(
        engine().createObject("data")->addComponent(std::move(component), t));
    // One frame would not be enough: a type dropped from its pass after its first base call would
    // fall short of 10 only on later frames.
    for (int frame = 0; frame < 10; ++frame)
        host->step();
    for (CallsBaseHooks* b : std::vector<CallsBaseHooks*>{fromCode, fromData}) {
        EXPECT_EQ(b->updates, 10);
        EXPECT_EQ(b->lates, 10);
    }
}

TEST_F(Fixture, BehavioursTakePartOnlyInThePassesTheyHave) {
    registry.type<UpdatesOnly>("UpdatesOnly").executionOrder(5);
    // The null pointer only carries the type. The component joins an active object and wakes
    // before it has its label, which is harmless as none of these types logs from Awake or
    // OnEnable.
    auto make = [&](auto* tag, const std::string& label) {
        using T = std::remove_pointer_t<decltype(tag)>;
        GameObject* go = engine().createObject(label);
        go->addComponent<T>()->label = label;
    };
    make((NoFrameHooks*)nullptr, "n1");
    make((UpdatesOnly*)nullptr, "u1");  // order 5: after the others in every pass
    make((InheritsUpdate*)nullptr, "i1");
    make((LatesOnly*)nullptr, "l1");
    make((AddsFixed*)nullptr, "f1");
    make((NoFrameHooks*)nullptr, "n2");
    make((UpdatesOnly*)nullptr, "u2");
    make((InheritsUpdate*)nullptr, "i2");
    spawn("r");  // every hook
    for (int frame = 0; frame < 3; ++frame) {
        log.clear();
        host->step();
        // In the Update pass, creation order alone would give u1, i1, u2, i2, r. Order 5 moves u1
        // and u2 behind the rest, giving i1, i2, r, u1, u2. InheritsUpdate is not registered and
        // does not take the 5 from its C++ base.
        std::vector<std::string> want = {
            "f1.FixedUpdate", "r.FixedUpdate", "i1.Update",     "i2.Update",    "r.Update",
            "u1.Update",      "u2.Update",     "l1.LateUpdate", "r.LateUpdate", "r.OnPostRender"};
        // Start lines come only in the first frame, ahead of every pass and in creation order, and
        // include n1 and n2, which have no pass at all.
        if (frame == 0) want.insert(want.begin(), {"n1.Start", "f1.Start", "n2.Start", "r.Start"});
        EXPECT_EQ(log, want) << "frame " << frame;
    }
    struct Row {
        Behaviour::Pass pass;
        size_t visited;  // behaviours whose type has the hook
    };
    // Fixed: f1 and r. Update: u1, u2, i1, i2 and r. Late: l1 and r. Post-render: r alone.
    for (Row row : {Row{Behaviour::kFixedUpdatePass, 2}, Row{Behaviour::kUpdatePass, 5},
                    Row{Behaviour::kLateUpdatePass, 2}, Row{Behaviour::kPostRenderPass, 1}})
        EXPECT_EQ(engine().passSize(row.pass), row.visited) << "pass " << int(row.pass);

    // One that sits out a pass still joins the others once switched on again mid-frame.
    GameObject* late = engine().createObject("u3");
    late->setActive(false);
    late->addComponent<UpdatesOnly>()->label = "u3";
    late->setActive(true);
    log.clear();
    host->step();
    // Exactly one, since a second line would mean it had been entered in the pass twice. The pass
    // grows from 5 to 6.
    EXPECT_EQ(std::count(log.begin(), log.end(), "u3.Update"), 1);
    EXPECT_EQ(engine().passSize(Behaviour::kUpdatePass), 6u);
}

TEST_F(Fixture, DeltaTimeIsTheFixedStepInsideFixedSteps) {
    struct Probe : Behaviour {
        float inFixed = -1, inUpdate = -1;
        void FixedUpdate() override { inFixed = World::current()->deltaTime(); }
        void Update() override { inUpdate = World::current()->deltaTime(); }
    };
    HeadlessHost::Config c;
    // Longer than the 0.02 fixed step, so the two delta times differ and a mix-up shows. In the
    // fixture's usual setup both are 0.02.
    c.frameTime = 0.05f;
    host = std::make_unique<HeadlessHost>(registry, c);
    auto* p = engine().createObject("p")->addComponent<Probe>();
    host->step(2);
    EXPECT_FLOAT_EQ(p->inFixed, 0.02f);
    EXPECT_FLOAT_EQ(p->inUpdate, 0.05f);
}

TEST_F(Fixture, TimeScaleZeroFreezesGameTimeWaits) {
    Recorder* r = spawn("a");
    int ticks = 0;
    r->startCoroutine(r->ticker(&ticks, 0.1f));
    host->runSeconds(0.5f);
    // 0.5 s holds five waits of 0.1 s. The frozen second adds none, and the 0.3 s after it adds
    // three, which makes 8.
    EXPECT_EQ(ticks, 5);
    World::current()->setTimeScale(0);
    host->runSeconds(1.0f);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(World::current()->deltaTime(), 0);
    World::current()->setTimeScale(1);
    host->runSeconds(0.3f);
    EXPECT_EQ(ticks, 8);
}

TEST_F(Fixture, TimedWaitsCarryTheirOvershoot) {
    HeadlessHost::Config c;
    c.frameTime = 1.0f / 60.0f;
    host = std::make_unique<HeadlessHost>(registry, c);
    Recorder* r = spawn("a");
    int ticks = 0;
    r->startCoroutine(r->ticker(&ticks, 0.05f));  // 3 frames each, but never in step
    // If the overshoot were dropped, a wait that rounding pushes to a fourth frame would cost 4
    // frames every time, or about 150 ticks in 600 frames. Carried over, the average stays at 3
    // frames and gives 200.
    host->step(600);                              // 10 s
    EXPECT_NEAR(ticks, 200, 1);
}

TEST_F(Fixture, RoutinesStopByHandleNameDeactivationAndDestruction) {
    GameObject* go = nullptr;
    Recorder* r = spawn("a", &go);
    int byHandle = 0, byName = 0, other = 0;
    RoutineHandle h = r->startCoroutine(r->ticker(&byHandle, 0.02f));
    r->startCoroutine(r->ticker(&byName, 0.02f), "named");
    r->startCoroutine(r->ticker(&other, 0.02f), "other");
    host->step(2);
    EXPECT_TRUE(h.running());
    r->stopCoroutine(h);
    r->stopCoroutine("named");
    EXPECT_FALSE(h.running());
    // Taken after the stops, so that any later tick of the first two shows. The third must keep
    // counting, which proves that the stops hit only their targets.
    int hb = byHandle, nb = byName, ob = other;
    host->step(3);
    EXPECT_EQ(byHandle, hb);
    EXPECT_EQ(byName, nb);
    EXPECT_GT(other, ob);

    go->setActive(false);
    ob = other;
    host->step(3);
    EXPECT_EQ(other, ob);
    go->setActive(true);  // reactivation does not bring routines back
    host->step(3);
    EXPECT_EQ(other, ob);

    int last = 0;
    r->startCoroutine(r->ticker(&last, 0.02f));
    host->step(2);
    destroy(go);
    // Destruction is deferred, so this step carries it out, and the count is taken only
    // afterwards.
    host->step();
    int lb = last;
    host->step(3);
    EXPECT_EQ(last, lb);
    // Stopped routines must leave the scheduler altogether, not just stay suspended in it.
    EXPECT_EQ(engine().scheduler().count(), 0u);
}

TEST_F(Fixture, ARoutineStoppedWhileRunningNeverResumes) {
    Recorder* r = spawn("a");
    int after = 0;
    r->startCoroutine(r->stopsItself(&after));
    // Two frames would be enough to reach the increment if the routine were still resumed.
    host->step(4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine().scheduler().count(), 0u);
}

TEST_F(Fixture, AComponentRefusesARoutineOfAnotherComponent) {
    // Tied to `a`, b's routine would run on after b is gone.
    Recorder* a = spawn("a");
    Recorder* b = spawn("b");
    int ticks = 0;
    // The refusal comes back as a handle that tests false, and the routine is not scheduled: five
    // frames would otherwise give a 0.02 s ticker time to count.
    EXPECT_FALSE(a->startCoroutine(b->ticker(&ticks, 0.02f)));
    host->step(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(engine().scheduler().count(), 0u);
}

TEST_F(Fixture, DestroyIsDeferredAndRunsChildrenFirst) {
    GameObject* parent = nullptr;
    spawn("parent", &parent);
    GameObject* child = nullptr;
    spawn("child", &child);
    child->transform().setParent(&parent->transform());
    host->step();
    log.clear();
    // Handles turn false once their object is gone, so they can be tested after the destruction,
    // when the raw pointers no longer can.
    Handle<GameObject> hp(parent), hc(child);
    destroy(parent);
    EXPECT_TRUE(hp);  // still there until the end of the update phase
    host->step();
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    // Only the last four lines count, as the frame's ordinary hooks may have logged before them.
    // The log must hold at least four.
    std::vector<std::string> tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy",
                                              "parent.OnDisable", "parent.OnDestroy"}));
}

TEST_F(Fixture, ActivationWakesOnceAndDisablesOnDeactivation) {
    GameObject* go = engine().createObject("x");
    go->setActive(false);
    auto* r = go->addComponent<Recorder>();
    r->label = "x";
    EXPECT_TRUE(log.empty());  // (label set before any hook ran)  // an inactive object does not
                               // wake its components
    go->setActive(true);
    go->setActive(false);
    // The second activation repeats OnEnable but not Awake.
    go->setActive(true);
    EXPECT_EQ(log,
              (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnEnable"}));
    log.clear();
    r->setEnabled(false);
    // The component was never started, and while disabled it does not get its Start either.
    host->step();
    EXPECT_EQ(log, (std::vector<std::string>{"x.OnDisable"}));  // a disabled component sits out
}

TEST_F(Fixture, FindSeesOnlyActiveObjectsOfLoadedScenes) {
    GameObject* a = engine().createObject("A");
    a->tag = "T";
    GameObject* b = engine().createObject("B");
    b->setActive(false);
    EXPECT_EQ(find("A"), a);
    EXPECT_EQ(find("B"), nullptr);
    EXPECT_EQ(findWithTag("T"), a);
    dontDestroyOnLoad(a);
    EXPECT_EQ(find("A"), a);
}

// The first active one in hierarchy order, wherever it sits; nothing below an inactive object.
TEST_F(Fixture, FindObjectOfTypeTakesTheFirstActiveOneInHierarchyOrder) {
    GameObject* off = engine().createObject("Off");
    off->setActive(false);
    GameObject* hidden = engine().createObject("Hidden");
    // Hidden is itself switched on, but its parent is not, so its component stays asleep and both
    // searches pass over it although it was created first.
    hidden->transform().setParent(&off->transform());
    hidden->addComponent<Recorder>()->label = "hidden";
    GameObject* parent = engine().createObject("Parent");
    GameObject* child = engine().createObject("Child");
    child->transform().setParent(&parent->transform());
    child->addComponent<Recorder>()->label = "child";
    engine().createObject("Later")->addComponent<Recorder>()->label = "later";
    ASSERT_NE(engine().findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine().findObjectOfType<Recorder>()->label, "child");
    EXPECT_EQ(find("Hidden"), nullptr);
    EXPECT_EQ(find("Child"), child);
    parent->setActive(false);
    EXPECT_EQ(engine().findObjectOfType<Recorder>()->label, "later");
    GameObject* kept = engine().createObject("Kept");
    kept->addComponent<Recorder>()->label = "kept";
    dontDestroyOnLoad(kept);
    // With Parent already off, this leaves the object kept across scene loads as the only active
    // one with a Recorder.
    engine().find("Later")->setActive(false);
    EXPECT_EQ(engine().findObjectOfType<Recorder>()->label, "kept");  // survivors count too
}

}  // namespace

namespace {

// A component that makes new objects while its scene is torn down must not upset the teardown.
struct MakesOnDestroy : Behaviour {
    void OnDestroy() override {
        GameObject* go = Engine::current()->createObject("late");
        go->addComponent<Recorder>()->label = "late";
        // With "late" that makes 41 new objects per maker, 123 for the three, all created while
        // the scene is being taken down.
        for (int i = 0; i < 40; ++i)
            Engine::current()->createObject("filler");
    }
};

TEST_F(Fixture, HooksThatMakeObjectsDuringTeardownAreSafe) {
    for (int i = 0; i < 3; ++i) {
        GameObject* go = engine().createObject("maker");
        go->addComponent<MakesOnDestroy>();
        engine().createObject("child")->transform().setParent(&go->transform());
    }
    host->step();
    // Done here and not left to TearDown, so that the live count can be checked afterwards. The
    // reset in TearDown then finds an empty pointer and does nothing.
    host.reset();                        // tears the scene down with the makers in it
    EXPECT_EQ(Object::liveCount(), 0u);  // and everything made on the way is gone too
}

}  // namespace
