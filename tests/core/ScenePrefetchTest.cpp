// A scene asked for while the screen is covered is read and its pictures prepared on a worker:
// the load then uses what was prepared, and a prefetch that is dropped, replaced or whose scene
// fails to build leaves none of its pictures behind.
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/DataPackages.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/ScenePrefetch.h"
#include "tests/support/GameFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

struct ScenePrefetchTest : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        registerEngineTypes(registry);
        for (const char* pic : {"Pics/Top.png", "Pics/Inner.png"}) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
            fs::create_directories((root / pic).parent_path());
            IMG_SavePNG(s, (root / pic).c_str());
            SDL_FreeSurface(s);
        }
        write("prefabs/Kit/Box.json", R"({ "name": "Box", "components": [
            { "type": "SpriteRenderer", "sprite": "Pics/Inner" } ] })");
        write("scenes/Next.json", R"({ "objects": [
            { "name": "Top", "components": [ { "type": "SpriteRenderer", "sprite": "Pics/Top" } ] },
            { "template": "Kit/Box", "name": "Box" } ] })");
        write("scenes/Broken.json", R"({ "objects": [
            { "name": "Top", "components": [ { "type": "SpriteRenderer", "sprite": "Pics/Top" } ] },
            { "name": "Bad", "components": [ { "type": "NoSuchComponent" } ] } ] })");
        write("scenes/Plain.json", R"({ "objects": [ { "name": "Plain" } ] })");
        HeadlessHost::Config c = config();
        c.draw = true;
        startHost(c);
        ASSERT_TRUE(load(R"({ "name": "Old" })"));
    }
    // The prepared pictures, once the worker is done.
    std::vector<SpritePtr> prefetched(const std::string& scene) {
        engine().prefetchScene(scene);
        const ScenePrefetch* p = engine().prefetching();
        if (!p) return {};
        while (!p->ready())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return p->pictures();
    }
    std::string sceneName() { return engine().activeScene()->name(); }
    // The loaded Next scene shows its own pictures, never placeholders.
    void expectPicturesShown() {
        for (const char* name : {"Top", "Box"}) {
            auto* r = find<SpriteRenderer>(name);
            ASSERT_NE(r, nullptr) << name;
            ASSERT_NE(r->sprite, nullptr) << name;
            EXPECT_FALSE(r->sprite->placeholder) << name;
        }
    }
};

TEST_F(ScenePrefetchTest, TheLoadUsesThePicturesPreparedForItsSceneAndTemplates) {
    std::vector<SpritePtr> pics = prefetched("Next");
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_EQ(pics[0]->path(), "Pics/Top");
    EXPECT_EQ(pics[1]->path(), "Pics/Inner");
    for (const SpritePtr& p : pics)
        EXPECT_TRUE(p->holdsPixels()) << p->path();
    pics.clear();
    // The files go: only what was prepared can show.
    fs::remove(root / "Pics/Top.png");
    fs::remove(root / "Pics/Inner.png");
    engine().loadSceneAsync("Next");
    host->step();
    ASSERT_EQ(sceneName(), "Next");
    expectPicturesShown();
    EXPECT_EQ(engine().prefetching(), nullptr);
}

TEST_F(ScenePrefetchTest, APrefetchThatIsNotLoadedLeavesNoPicturesBehind) {
    struct Case {
        const char* name;
        const char* prefetch;
        std::function<void(ScenePrefetchTest&)> then;
        // Name of the active scene afterwards. The scene from load() goes by "Test" although its
        // JSON says "Old", so "Test" means the earlier scene stayed.
        const char* sceneAfter;
    };
    const Case cases[] = {
        {"dropped", "Next", [](ScenePrefetchTest& t) { t.engine().dropPrefetch(); }, "Test"},
        {"its scene fails to build", "Broken",
         [](ScenePrefetchTest& t) {
             // The prefetch still prepares Top's picture; the unknown component then makes the
             // load fail, and the scene from before stays active.
             t.engine().loadSceneAsync("Broken");
             t.host->step();
         },
         "Test"},
        {"another scene comes instead", "Next",
         [](ScenePrefetchTest& t) {
             t.engine().loadSceneAsync("Plain");
             t.host->step();
         },
         "Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start, so that no case depends on the scene the one before it left active.
        ASSERT_TRUE(load(R"({ "name": "Old" })"));
        // Weak references watch the pictures without keeping them alive. The list from
        // prefetched() is a temporary that dies with the range loop, so the test owns none of them
        // when the case's action runs.
        std::vector<std::weak_ptr<Sprite>> held;
        for (const SpritePtr& p : prefetched(c.prefetch))
            held.push_back(p);
        // With nothing prepared, the expiry loop below would pass without checking anything.
        ASSERT_FALSE(held.empty());
        c.then(*this);
        EXPECT_EQ(sceneName(), c.sceneAfter);
        EXPECT_EQ(engine().prefetching(), nullptr);
        for (const auto& w : held)
            EXPECT_TRUE(w.expired());
    }
}

// The browser's data comes in packages: a scene whose package is on its way waits for it, its
// prefetch only asking for the data, and then finds the pictures that were missing when they
// were first looked for.
TEST_F(ScenePrefetchTest, ASceneWaitsForItsDataAndThenFindsThePicturesThatWereMissing) {
    struct Arriving final : DataPackages {
        bool here = false;
        unsigned count = 0;
        std::vector<std::string> asked;
        bool ready(const std::string& scene) override {
            asked.push_back(scene);
            return here;
        }
        unsigned arrivals() const override { return count; }
    };
    auto owned = std::make_unique<Arriving>();
    Arriving& data = *owned;
    engine().setDataPackages(std::move(owned));
    fs::rename(root / "Pics", root / "OnItsWay");
    EXPECT_EQ(engine().resources().sprite("Pics/Top"), nullptr);
    const std::string before = sceneName();
    engine().prefetchScene("Next");
    EXPECT_EQ(engine().prefetching(), nullptr);
    engine().loadSceneAsync("Next");
    for (int i = 0; i < 3; ++i)
        host->step();
    EXPECT_EQ(sceneName(), before);
    ASSERT_FALSE(data.asked.empty());
    EXPECT_EQ(data.asked.back(), "Next");

    fs::rename(root / "OnItsWay", root / "Pics");
    data.here = true;
    ++data.count;
    host->step();
    ASSERT_EQ(sceneName(), "Next");
    expectPicturesShown();
}

}  // namespace
