// Particle systems and trails set up from scene files, and the errors bad values give.
#include "tests/particles/ParticleFixture.h"
#include "tests/support/TestFiles.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// Writes small scene files into a fresh folder and loads them through a headless host. One test
// reads the finished components back and compares them with the file; the other feeds in one bad
// value at a time and checks that loading fails with the right place and reason. The engine types
// are registered before the host is built, and installParticles() runs on its engine before a
// scene is loaded.
struct ParticleDataTest : ::testing::Test {
    Registry registry;
    fs::path root;
    std::unique_ptr<HeadlessHost> host;

    void SetUp() override {
        root = quorvel::testing::freshTestFolder("quorvel-particles");
        registerEngineTypes(registry);
        HeadlessHost::Config c;
        c.resourceRoots = {root.string()};
        host = std::make_unique<HeadlessHost>(registry, c);
        installParticles(host->engine());
    }
    void TearDown() override {
        // The host reads from this folder, so it ends before the folder is removed.
        host.reset();
        fs::remove_all(root);
    }
    // Takes the objects as the text of a JSON array. The stream is a temporary, so the file is
    // complete and closed when the call returns, and a second call with the same name replaces the
    // first file.
    void writeScene(const std::string& name, const std::string& objects) {
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / (name + ".json")) << R"({ "objects": )" << objects << " }";
    }
};

// The file mixes the accepted forms on purpose: a range as one number or as a pair, a colour as
// hex text or as an array, and a part with some of its keys left out.
TEST_F(ParticleDataTest, SceneFilesSetEveryPart) {
    writeScene("Fx", R"([
      { "name": "Spot", "components": [ { "type": "BoxCollider2D", "isTrigger": true } ] },
      { "name": "Foam", "components": [
        { "type": "ParticleSystem", "duration": 2, "looping": false, "playOnAwake": false,
          "startLifetime": [1, 2], "startSpeed": 3, "startSize": [0.2, 0.4],
          "startRotation": [0, 360], "startColor": "#80c0ff", "gravityModifier": 0.5,
          "simulationSpace": "World", "maxParticles": 50, "rateOverTime": 20,
          "bursts": [ { "time": 0.5, "count": 3 } ],
          "shape": { "type": "Box", "size": [2, 1], "direction": [1, 0] },
          "sizeOverLifetime": [1, 0], "rotationOverLifetime": 90,
          "colorOverLifetime": { "end": [1, 1, 1, 0] },
          "trigger": { "colliders": [ "Spot" ] },
          "material": "additive", "sortingOrder": 4 } ] },
      { "name": "Trail", "components": [
        { "type": "TrailRenderer", "time": 0.3, "startWidth": 0.5, "endWidth": 0.1,
          "startColor": [1, 0, 0, 1], "endColor": [1, 0, 0, 0], "minVertexDistance": 0.2,
          "emitting": false, "sortingOrder": 2 } ] } ])");
    DataError err;
    ASSERT_TRUE(host->loadScene("Fx", err)) << err.str();
    auto* ps = find("Foam")->getComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());  // playOnAwake off
    EXPECT_FALSE(ps->looping);
    EXPECT_EQ(ps->startLifetime, ParticleRange(1, 2));
    // A single number stands for a range without spread, where a pair such as startLifetime gives
    // min and max.
    EXPECT_EQ(ps->startSpeed, ParticleRange(3));
    // The green byte of #80c0ff is c0, which is 12 * 16 = 192, so the channel is 192 / 255, about
    // 0.753.
    EXPECT_NEAR(ps->startColor.g, 192 / 255.0f, 1e-6);
    EXPECT_EQ(ps->simulationSpace, ParticleSystem::SimulationSpace::World);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 3);
    EXPECT_EQ(ps->shape.type, ParticleShape::Type::Box);
    EXPECT_EQ(ps->shape.size, Vec2(2, 1));
    EXPECT_EQ(ps->sizeOverLifetime.end, 0);
    // The file gives just the end colour; the start keeps its default of white.
    EXPECT_EQ(ps->colorOverLifetime.start, Color::white());
    EXPECT_EQ(ps->colorOverLifetime.end.a, 0);
    EXPECT_EQ(ps->rotationOverLifetime, ParticleRange(90));
    ASSERT_EQ(ps->trigger.colliderCount(), 1);
    // The file names an object, and loading turns the name into that object's collider.
    EXPECT_EQ(ps->trigger.getCollider(0), find("Spot")->getComponent<Collider2D>());
    EXPECT_EQ(ps->material->mode(), Material::Mode::Additive);
    EXPECT_EQ(ps->drawSortingOrder(), 4);

    auto* tr = find("Trail")->getComponent<TrailRenderer>();
    EXPECT_FLOAT_EQ(tr->time, 0.3f);
    EXPECT_FLOAT_EQ(tr->endWidth, 0.1f);
    EXPECT_EQ(tr->endColor, Color(1, 0, 0, 0));
    EXPECT_FALSE(tr->emitting);

    // Methods by name, as animation events and buttons call them.
    EXPECT_EQ(ps->gameObject().sendMessage("Play"), 1);
    // With playOnAwake off the system was idle until now, so it is the message that started it.
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleDataTest, BadValuesNameTheFileAndPath) {
    // component is the inside of a JSON object without its braces, path is relative to that
    // component, and message is a part of the expected error text.
    struct Bad {
        const char* component;
        const char* path;
        const char* message;
    };
    // A missing key is reported at the object that lacks it, as /bursts/0 for the count, while an
    // unknown or wrong one is reported at its own path, as /bursts/0/cycles.
    const Bad cases[] = {
        {R"("type": "ParticleSystem", "startSpeed": [3, 1])", "/startSpeed", "min is above max"},
        {R"("type": "ParticleSystem", "startSize": "big")", "/startSize",
         "expected a number or [min, max]"},
        {R"("type": "ParticleSystem", "shape": { "type": "Star" })", "/shape/type",
         "expected one of: Circle, Cone, Box"},
        {R"("type": "ParticleSystem", "shape": { "radius": -1 })", "/shape/radius",
         "expected a radius of 0 or more"},
        {R"("type": "ParticleSystem", "bursts": [ { "time": 1 } ])", "/bursts/0",
         "a burst needs a count"},
        {R"("type": "ParticleSystem", "bursts": [ { "count": 1, "cycles": 2 } ])",
         "/bursts/0/cycles", "unknown key of a burst (expected time, count)"},
        {R"("type": "ParticleSystem", "colorOverLifetime": { "end": "red" })",
         "/colorOverLifetime/end", "expected a colour"},
        {R"("type": "ParticleSystem", "trigger": { "colliders": [ "Nope" ] })",
         "/trigger/colliders/0", "no object at path"},
        {R"("type": "ParticleSystem", "simulationSpace": "Screen")", "/simulationSpace",
         "expected one of: Local, World"},
        {R"("type": "TrailRenderer", "time": "long")", "/time", "expected a number"},
    };
    for (const Bad& c : cases) {
        // Each fragment becomes the first component of the first object, which is why each
        // expected path begins with /objects/0/components/0.
        writeScene("Bad", std::string(R"([ { "name": "A", "components": [ { )") + c.component +
                              " } ] } ]");
        // New for each case, so that text from the previous failure cannot satisfy the searches
        // below.
        DataError err;
        EXPECT_FALSE(host->loadScene("Bad", err)) << c.component;
        // The closing colon pins the end of the path: an error at /bursts/0/cycles does not pass
        // for one at /bursts/0.
        std::string where = "scenes/Bad.json: /objects/0/components/0" + std::string(c.path) + ":";
        EXPECT_NE(err.str().find(where), std::string::npos) << c.component << " → " << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos)
            << c.component << " → " << err.str();
    }
}

}  // namespace
