// How long the frame and the scene loader take with many objects.
#include "bench/GameHost.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Transform.h"
#include "framework/FrameworkTypes.h"
#include "tests/support/GameTypes.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvel;
using quorvel::bench::GameHost;

namespace {

struct Spinner : Behaviour {
    void Update() override { transform().setLocalRotation(transform().localRotation() + 1); }
    Routine ticking(int* n) {
        for (;;) {
            co_await WaitSeconds{0.05f};
            ++*n;
        }
    }
};

void BM_FrameWithObjects(benchmark::State& state) {
    Registry r;
    registerEngineTypes(r);
    HeadlessHost host(r);
    int ticks = 0;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = host.engine().createObject("o");
        auto* s = go->addComponent<Spinner>();
        go->addComponent<BoxCollider2D>()->isTrigger = (i % 2) == 0;
        go->transform().setPosition({float(i % 20), float(i / 20), 0});
        s->startCoroutine(s->ticking(&ticks));
    }
    for (auto _ : state)
        host.step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(100)->Arg(1000);

// A scene as the game's are: most behaviours have no per-frame hook (pictures, colliders,
// layout), a few turn every frame. What a frame costs should follow the few.
struct Still : Behaviour {
    int n = 0;
};
struct StillToo : Behaviour {
    void Start() override { ++n; }
    int n = 0;
};
void BM_FrameMostlyStill(benchmark::State& state) {
    Registry r;
    registerEngineTypes(r);
    HeadlessHost host(r);
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = host.engine().createObject("o");
        go->addComponent<Still>();
        go->addComponent<StillToo>();
        go->addComponent<BoxCollider2D>();
        if (i % 10 == 0) go->addComponent<Spinner>();
    }
    host.step();
    for (auto _ : state)
        host.step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameMostlyStill)->Arg(100)->Arg(1000);

void BM_LoadSmallScene(benchmark::State& state) {
    Registry r;
    registerEngineTypes(r);
    registerFrameworkTypes(r);
    HeadlessHost host(r);
    for (auto _ : state) {
        DataError err;
        if (!host.loadScene(QUORVEL_BENCH_DATA_DIR "/SmallScene.json", err))
            state.SkipWithError(err.str().c_str());
    }
}
BENCHMARK(BM_LoadSmallScene);

// The salon look (background, chair, figure, button, text), drawn in software.
struct SalonLook {
    Registry registry;
    std::unique_ptr<HeadlessHost> host;
    explicit SalonLook(benchmark::State& state) {
        registerEngineTypes(registry);
        registerFrameworkTypes(registry);
        HeadlessHost::Config c;
        c.draw = true;
        host = std::make_unique<HeadlessHost>(registry, c);
        DataError err;
        if (!host->loadScene(QUORVEL_BENCH_DATA_DIR "/RenderLook.json", err))
            state.SkipWithError(err.str().c_str());
    }
};

// One drawn frame of the salon look (background, chair, figure, button, text) in software.
void BM_DrawSalonFrame(benchmark::State& state) {
    SalonLook look(state);
    HeadlessHost& host = *look.host;
    host.renderSystem()->setSkipUnchanged(false);  // the cost of drawing it, every frame
    host.step(5);
    for (auto _ : state)
        host.step();
}
BENCHMARK(BM_DrawSalonFrame)->Unit(benchmark::kMillisecond);

// The real salon: loading it, and one drawn frame of the washing step (hair, figure, tools,
// particles, canvas), in software.
void BM_LoadMainGameScene(benchmark::State& state) {
    GameHost gh;
    HeadlessHost& host = *gh.host;
    for (auto _ : state) {
        DataError err;
        if (!host.loadScene("MainGameScene", err)) state.SkipWithError(err.str().c_str());
        host.step();
    }
}
BENCHMARK(BM_LoadMainGameScene)->Unit(benchmark::kMillisecond);

void BM_DrawMainGameFrame(benchmark::State& state) {
    GameHost gh(GameHost::drawing());
    HeadlessHost& host = *gh.host;
    DataError err;
    if (!host.loadScene("MainGameScene", err)) state.SkipWithError(err.str().c_str());
    host.renderSystem()->setSkipUnchanged(false);
    host.step(60);
    for (auto _ : state)
        host.step();
}
BENCHMARK(BM_DrawMainGameFrame)->Unit(benchmark::kMillisecond);

// How many frames of each scene, left alone, really change the picture; the others are
// neither drawn nor shown. The same in the drawn salon: what a still frame costs.
void BM_StillFramesPerScene(benchmark::State& state) {
    const char* scenes[] = {"SplashScene", "TitleScene", "MenuScene", "MainGameScene"};
    const char* name = scenes[state.range(0)];
    const int frames = 600;
    for (auto _ : state) {
        GameHost gh(GameHost::drawing());
        HeadlessHost& host = *gh.host;
        DataError err;
        if (!host.loadScene(name, err)) return state.SkipWithError(err.str().c_str());
        RenderSystem* rs = host.renderSystem();
        host.step(60);  // settled in
        uint64_t drawn = rs->framesDrawn(), skipped = rs->framesSkipped();
        host.step(frames);
        state.counters["drawn"] = double(rs->framesDrawn() - drawn);
        state.counters["still_pct"] = 100.0 * double(rs->framesSkipped() - skipped) / frames;
    }
    state.SetLabel(name);
}
BENCHMARK(BM_StillFramesPerScene)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StillSalonFrame(benchmark::State& state) {
    SalonLook look(state);
    HeadlessHost& host = *look.host;
    host.step(5);
    uint64_t drawn = host.renderSystem()->framesDrawn();
    for (auto _ : state)
        host.step();
    state.counters["drawn"] = double(host.renderSystem()->framesDrawn() - drawn);
}
BENCHMARK(BM_StillSalonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
