// Scene and template files: building, references, overrides, validation errors, scene changes.
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// Scene files may give a value by its registered name or by its number: the first test uses both
// "Big" and 0.
enum class Kind { Small = 0, Big = 1 };

// Apart from the two awake members, each field is registered in SetUp and covers one kind of value
// the loader must convert: numbers, text, an enum, references, a list, a template and a color. The
// awake members are not registered, so they record what happened at run time rather than anything
// from a file.
class Probe : public Behaviour {
public:
    int count = 0;
    float speed = 1;
    std::string title;
    Kind kind = Kind::Small;
    Handle<GameObject> target;
    Handle<Probe> other;
    std::vector<int> list;
    Prefab prefab;
    Color color;
    // -1 means Awake has not run yet; afterwards it holds this object's place in the sequence,
    // counted from 0.
    int awakeOrder = -1;
    // One counter serves all Probes, including types derived from Probe, so their awakeOrder
    // values can be compared with each other.
    static int awakeCounter;
    void Awake() override { awakeOrder = awakeCounter++; }
};
int Probe::awakeCounter = 0;

class Survivor : public Behaviour {
public:
    // Marking the object during creation means it is already protected when the first scene change
    // comes.
    void Awake() override { dontDestroyOnLoad(&gameObject()); }
};

struct LoaderTest : ::testing::Test {
    Registry registry;
    fs::path root;
    // Declared after the registry it is built with, so even without TearDown it would be destroyed
    // first.
    std::unique_ptr<HeadlessHost> host;

    void SetUp() override {
        root = quorvel::testing::freshTestFolder("quorvel-loader");
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        registerEngineTypes(registry);
        // The names and their order matter to the tests: the bad-data test expects the error to
        // list them as "Small, Big".
        registry.enumType<Kind>("Kind", {{"Small", 0}, {"Big", 1}});
        registry.type<Probe>("Probe")
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("title", &Probe::title)
            .field("kind", &Probe::kind)
            .field("target", &Probe::target)
            .field("other", &Probe::other)
            .field("list", &Probe::list)
            .field("prefab", &Probe::prefab)
            .field("color", &Probe::color);
        registry.type<Survivor>("Survivor");
        // The engine knows no layer names but those of the game's table.
        write("physics/Layers.json", R"({ "layers": { "Default": 0, "Hair": 8, "Tool": 9 } })");
        // The host is created last, once the types are registered and the layer table is on disk
        // under its resource root.
        HeadlessHost::Config c;
        c.resourceRoots = {root.string()};
        host = std::make_unique<HeadlessHost>(registry, c);
        // The counter is static and outlives each fixture, so without this reset the exact orders
        // expected by the creation hook test would depend on which tests ran before.
        Probe::awakeCounter = 0;
    }
    void TearDown() override {
        // The host goes before the folder it reads its resources from.
        host.reset();
        fs::remove_all(root);
    }
    // Creates missing parent folders and replaces an existing file. The stream is a temporary,
    // closed at the end of its statement, so the text is fully on disk when this returns.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    Engine& engine() { return host->engine(); }
};

TEST_F(LoaderTest, BuildsObjectsFieldsAndReferences) {
    // The references use every path form tested here: "B/C" starts at the scene's top level,
    // "./Kid" at the object holding the component, ".." is its parent and "." the object itself. B
    // comes after A in the file, so references can only be resolved once the later objects exist.
    write("scenes/S.json", R"({
      // comments are allowed
      "objects": [
        { "name": "A", "tag": "Pos", "layer": "Hair",
          "transform": { "position": [1, 2], "rotation": 90, "scale": [2, 2] },
          "components": [ { "type": "Probe", "count": 3, "speed": 2.5, "title": "hi",
                            "kind": "Big", "target": "B/C", "other": "./Kid", "list": [1, 2],
                            "color": "#ff000080" } ],
          "children": [ { "name": "Kid", "components": [ { "type": "Probe", "kind": 0,
                                                           "target": "..", "other": "." } ] } ] },
        { "name": "B", "active": false, "children": [ { "name": "C" } ] }
      ] })");
    DataError err;
    ASSERT_TRUE(host->loadScene("S", err)) << err.str();
    GameObject* a = find("A");
    ASSERT_NE(a, nullptr);
    auto* p = a->getComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->title, "hi");
    EXPECT_EQ(p->kind, Kind::Big);
    // "Hair" is looked up in the Layers.json written by SetUp, which gives it 8.
    EXPECT_EQ(a->layer, 8);
    EXPECT_EQ(a->tag, "Pos");
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name, "C");  // inactive objects can be referenced
    GameObject* kid =
        a->transform().find("Kid") ? &a->transform().find("Kid")->gameObject() : nullptr;
    ASSERT_NE(kid, nullptr);
    // The path names an object, but the field is a Handle to a Probe, so the loader picks that
    // component on the object found.
    EXPECT_EQ(p->other.get(), kid->getComponent<Probe>());
    EXPECT_EQ(kid->getComponent<Probe>()->target.get(), a);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2}));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(p->color.a, 128 / 255.0f, 1e-6);
    // Kid has no transform of its own and sits at its parent's origin. A's rotation and scale do
    // not move that point, so its world position is A's own, with x = 1.
    EXPECT_NEAR(kid->transform().position().x, 1, 1e-5);
    EXPECT_EQ(find("C"), nullptr);  // under an inactive parent
}

TEST_F(LoaderTest, TemplatesInstantiateWithOverrides) {
    // "Sensor" has no leading "./", yet it names a child of the template's root: inside a
    // template, paths start at that root and not at the scene's top level.
    write("prefabs/Tools/Tool.json", R"({ "name": "Tool",
        "components": [ { "type": "Probe", "count": 1, "target": "Sensor" } ],
        "children": [ { "name": "Sensor", "components": [ { "type": "Probe", "count": 7 } ] } ] })");
    // A component entry without "path" changes the Probe on the instance's root; "path": "Sensor"
    // sends the entry to the Probe on that child instead.
    write("scenes/S.json", R"({ "objects": [
        { "template": "Tools/Tool", "name": "Scissors", "layer": "Tool", "transform": { "position": [3, 0] },
          "components": [ { "type": "Probe", "count": 5 },
                          { "type": "Probe", "path": "Sensor", "title": "s", "prefab": "Tools/Tool" } ] } ] })");
    DataError err;
    ASSERT_TRUE(host->loadScene("S", err)) << err.str();
    GameObject* s = find("Scissors");
    ASSERT_NE(s, nullptr);
    auto* p = s->getComponent<Probe>();
    EXPECT_EQ(s->layer, 9);  // instance fields replace the template's
    EXPECT_EQ(p->count, 5);
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name, "Sensor");
    auto* sp = p->target->getComponent<Probe>();
    // The override for Sensor sets only the title and the prefab, so the count of 7 from the
    // template must remain. Overrides work field by field and do not replace the whole component.
    EXPECT_EQ(sp->count, 7);
    EXPECT_EQ(sp->title, "s");

    GameObject* copy = instantiate(sp->prefab, Vec3{1, 1, 0}, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_GE(copy->getComponent<Probe>()->awakeOrder, 0);  // creation hooks ran at once
    EXPECT_NEAR(copy->transform().position().x, 1, 1e-5);
    // The copy is built from the template and not from Scissors, so its count is the template's 1
    // and not the overriding 5.
    EXPECT_EQ(copy->getComponent<Probe>()->count, 1);
}

// `path` is the place inside the JSON, with array positions counted from 0:
// "/objects/0/components/0/list/1" is the second list element of the first component of the first
// object. `message` is a part of the error text.
struct BadCase {
    const char* what;
    const char* objects;
    const char* path;
    const char* message;
};

TEST_F(LoaderTest, RejectsBadDataNamingFileAndPath) {
    const BadCase cases[] = {
        {"unknown type", R"([ { "name": "A", "components": [ { "type": "Nope" } ] } ])",
         "/objects/0/components/0/type", "unknown component type"},
        {"unknown field",
         R"([ { "name": "A", "components": [ { "type": "Probe", "cont": 1 } ] } ])",
         "/objects/0/components/0/cont", "unknown field of Probe"},
        {"unknown enum value",
         R"([ { "name": "A", "components": [ { "type": "Probe", "kind": "Huge" } ] } ])",
         "/objects/0/components/0/kind", "expected one of: Small, Big"},
        {"unknown object path",
         R"([ { "name": "A", "components": [ { "type": "Probe", "target": "A/Missing" } ] } ])",
         "/objects/0/components/0/target", "no object at path"},
        {"wrong value type",
         R"([ { "name": "A", "components": [ { "type": "Probe", "count": "three" } ] } ])",
         "/objects/0/components/0/count", "expected an integer"},
        {"wrong component on a path",
         R"([ { "name": "A", "components": [ { "type": "Probe", "other": "B" } ] }, { "name": "B" } ])",
         "/objects/0/components/0/other", "no Probe component"},
        {"unknown object field", R"([ { "name": "A", "colour": 1 } ])", "/objects/0/colour",
         "unknown object field"},
        {"missing template", R"([ { "template": "Nope" } ])", "/objects/0/template", "no template"},
        {"instance with two placements",
         R"([ { "template": "Tools/Tool", "transform": {}, "rect": {} } ])", "/objects/0/rect",
         "either transform or rect"},
        {"wrong array element",
         R"([ { "name": "A", "components": [ { "type": "Probe", "list": [1, "x"] } ] } ])",
         "/objects/0/components/0/list/1", "expected an integer"},
    };
    // The template must exist for the case with two placements; otherwise the load would stop at
    // the missing template and not reach the "rect" error.
    write("prefabs/Tools/Tool.json", R"({ "name": "Tool" })");
    for (const BadCase& c : cases) {
        // All cases share one file name, so every load has to read the file again to report the
        // error of its own case.
        write("scenes/Bad.json", std::string(R"({ "objects": )") + c.objects + " }");
        DataError err;
        EXPECT_FALSE(host->loadScene("Bad", err)) << c.what;
        // The colon after the path makes the match exact at its end: an error at ".../list/1"
        // would not pass for one at ".../list".
        EXPECT_NE(err.str().find("scenes/Bad.json: " + std::string(c.path) + ":"),
                  std::string::npos)
            << c.what << ": " << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.what << ": " << err.str();
    }
}

TEST_F(LoaderTest, ABrokenTemplateIsReportedInItsOwnFile) {
    // The expected path begins at "/components" because it is counted from the template's own
    // root, without the "/objects/0" of the scene that uses it.
    write("prefabs/Broken.json",
          R"({ "name": "X", "components": [ { "type": "Probe", "speed": [] } ] })");
    write("scenes/S.json", R"({ "objects": [ { "template": "Broken" } ] })");
    DataError err;
    EXPECT_FALSE(host->loadScene("S", err));
    EXPECT_NE(err.str().find("prefabs/Broken.json: /components/0/speed: expected a number"),
              std::string::npos)
        << err.str();
}

TEST_F(LoaderTest, MalformedJsonAndUnknownScenesFailCleanly) {
    // The text stops in the middle of an object, so the parser fails before there is any field to
    // name; only the file and the reason are checked.
    write("scenes/Torn.json", R"({ "objects": [ { "name": )");
    DataError err;
    EXPECT_FALSE(host->loadScene("Torn", err));
    EXPECT_NE(err.str().find("scenes/Torn.json"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("invalid JSON"), std::string::npos) << err.str();
    // The same error object is used again, so the second failure has to put its own text into it.
    EXPECT_FALSE(host->loadScene("Nowhere", err));
    EXPECT_NE(err.str().find("unknown scene"), std::string::npos) << err.str();
}

TEST_F(LoaderTest, CreationHooksRunByExecutionOrderThenFileOrder) {
    struct First : Probe {};
    // The host already exists here, so types added to the registry later must still be found by a
    // load. The base is in place because SetUp registered Probe.
    registry.type<First>("First").base<Probe>().executionOrder(-5);
    write("scenes/S.json", R"({ "objects": [
        { "name": "P1", "components": [ { "type": "Probe" } ] },
        { "name": "F", "components": [ { "type": "First" } ] },
        { "name": "P2", "components": [ { "type": "Probe" } ] } ] })");
    ASSERT_TRUE(quorvel::testing::sceneLoads(*host, "S"));
    // F is second in the file but its order of -5 puts it first, giving 0. P1 and P2 share the
    // order of Probe, so they follow in file order with 1 and 2.
    EXPECT_EQ(find("F")->getComponent<First>()->awakeOrder, 0);
    EXPECT_EQ(find("P1")->getComponent<Probe>()->awakeOrder, 1);
    EXPECT_EQ(find("P2")->getComponent<Probe>()->awakeOrder, 2);
}

TEST_F(LoaderTest, ASceneChangeKeepsSurvivors) {
    write("scenes/One.json",
          R"({ "objects": [ { "name": "Keep", "components": [ { "type": "Survivor" } ] },
                                              { "name": "Drop" } ] })");
    write("scenes/Two.json", R"({ "objects": [ { "name": "New" } ] })");
    ASSERT_TRUE(quorvel::testing::sceneLoads(*host, "One"));
    // Handles, unlike plain pointers, can be tested after their object is destroyed, which is what
    // the checks after the scene change do.
    Handle<GameObject> keep(find("Keep")), drop(find("Drop"));
    engine().loadSceneAsync("Two");
    // The asynchronous change completes during later steps, so this steps until New appears, 120
    // times at most.
    ASSERT_TRUE(host->stepUntil([&] { return find("New") != nullptr; }, 120));
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_EQ(engine().activeScene()->name(), "Two");
    engine().loadScene("One");
    // The requested scene is expected to be in place after this single step.
    host->step();
    EXPECT_TRUE(keep);  // the scene's own copy of Keep is made again beside the survivor
    EXPECT_NE(find("Drop"), nullptr);
}

TEST_F(LoaderTest, AFailedAsyncLoadKeepsTheCurrentScene) {
    write("scenes/One.json", R"({ "objects": [ { "name": "Here" } ] })");
    write("scenes/Bad.json", R"({ "objects": [ { "name": 5 } ] })");
    ASSERT_TRUE(quorvel::testing::sceneLoads(*host, "One"));
    std::vector<std::string> errors;
    // The sink refers to the local `errors`, so it has to be removed before the test returns.
    log::setSink([&](const std::string& level, const std::string& line) {
        if (level == "error") errors.push_back(line);
    });
    engine().loadSceneAsync("Bad");
    // A failed load creates no object to wait for, so this waits for the pending change to end.
    host->stepUntil([&] { return !engine().sceneChangePending(); }, 120);
    log::setSink(nullptr);
    EXPECT_NE(find("Here"), nullptr);
    // Exactly one line: the failed load is reported once and not again on each following step.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/Bad.json: /objects/0/name: expected a string"),
              std::string::npos);
}

}  // namespace
