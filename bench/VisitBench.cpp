// The figures of a whole visit: the salon frame beside a raw SDL replay of its own draw calls,
// memory per stage, how soon the title answers after the splash, the salon's first load, the
// undrawn built-in player's speed and the cost of a screenshot run. scripts/bench prints them
// as a table.
#include "app/AutoPlayer.h"
#include "bench/GameHost.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "frontend/TitleManagerScript.h"
#include "salon/MainGameScript.h"
#include "tests/support/GameTypes.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace quorvel;

using quorvel::bench::GameHost;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Processor time of the calling thread.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS").
double statusMB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    std::string want = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(want, 0) == 0)
            return std::strtod(line.c_str() + want.size(), nullptr) / 1024;
    return 0;
}

// The peak starts again from what is resident now.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

namespace fs = std::filesystem;

// The game keeps the pictures it has prepared for a screen size in its data folder: the figures
// are for a machine that has run the game before, each run with settings of its own. One visit
// that prepares every picture it meets, without drawing, makes the shared cache once per
// process; a cold run (the first on a machine) gets an empty one.
fs::path sharedPictureCache() {
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp && *tmp ? tmp : "/tmp") / "quorvel-bench-pictures";
}

struct DataDir {
    fs::path dir;
    explicit DataDir(bool warmCache) {
        static std::atomic<int> serial{0};
        dir = fs::temp_directory_path() /
              ("quorvel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(dir);
        if (warmCache) {
            fs::create_directories(sharedPictureCache());
            fs::create_directory_symlink(sharedPictureCache(), dir / "cache");
        }
    }
    ~DataDir() {
        std::error_code ec;
        fs::remove_all(dir, ec);  // the link goes, not the shared cache
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
};

HeadlessHost::Config drawnConfig(bool draw, const DataDir& data, Vec2 screen = {640, 960}) {
    HeadlessHost::Config c;
    c.screenSize = screen;
    c.draw = draw;
    c.stringTables = {"Quorvel"};
    c.dataDir = data.dir.string();
    return c;
}

// The splash loaded and the built-in player (seed 1) at the controls; null (and `err`) when
// the scene does not load.
std::unique_ptr<AutoPlayer> startVisit(HeadlessHost& host, DataError& err) {
    if (!host.loadScene("SplashScene", err)) return nullptr;
    auto player = std::make_unique<AutoPlayer>(host.engine(), 1);
    host.inputFeed = [p = player.get()](std::vector<InputEvent>& ev) { p->feed(ev); };
    return player;
}

// One visit of the built-in player on a host of its own, over the shared picture cache; no
// player (and `err`) when the splash does not load.
struct Visit {
    DataDir data{true};
    GameHost gh;
    DataError err;
    std::unique_ptr<AutoPlayer> player;
    explicit Visit(bool draw, Vec2 screen = {640, 960}) : gh(drawnConfig(draw, data, screen)) {
        player = startVisit(host(), err);
    }
    HeadlessHost& host() { return *gh.host; }
};

// The visit that fills the shared cache runs in a process of its own, as an earlier run of the
// game would: memory it freed but the allocator kept would otherwise count in the figures of
// what runs after it (a warm-up in the same process made an undrawn visit look 27 MB bigger).
void warmPictureCache(Vec2 screen = {640, 960}) {
    static std::vector<Vec2> done;
    if (std::find(done.begin(), done.end(), screen) != done.end()) return;
    done.push_back(screen);
    fs::create_directories(sharedPictureCache() / "pictures");
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) return;
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
        return;
    }
    {
        DataDir data(true);
        GameHost gh(drawnConfig(false, data, screen));
        HeadlessHost& host = *gh.host;
        host.engine().resources().setRasterOnLoad(true);
        DataError err;
        if (auto player = startVisit(host, err))
            for (int f = 0; f < 30000 && player->rounds() < 1; ++f)
                host.step();
    }
    std::fflush(nullptr);
    ::_exit(0);
}

// The replay: the frame's SDL calls, issued again with nothing of the game around them.
void replay(SDL_Renderer* r, const std::vector<SdlDrawCall>& calls) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const SdlDrawCall& c : calls) {
        if (c.texture) {
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureColorMod(c.texture, c.modulation.r, c.modulation.g, c.modulation.b);
            SDL_SetTextureAlphaMod(c.texture, c.modulation.a);
        }
        SDL_SetRenderDrawBlendMode(r, c.blend);
        SDL_SetRenderDrawColor(r, c.modulation.r, c.modulation.g, c.modulation.b, c.modulation.a);
        switch (c.kind) {
            case SdlDrawCall::Copy: {
                SDL_ScaleMode scale = SDL_ScaleModeLinear;
                SDL_GetTextureScaleMode(c.texture, &scale);
                SDL_SetTextureScaleMode(c.texture, c.scaleMode);
                SDL_RenderCopyExF(r, c.texture, c.hasSource ? &c.source : nullptr, &c.dest, c.angle,
                                  nullptr, c.flip);
                SDL_SetTextureScaleMode(c.texture, scale);
                break;
            }
            case SdlDrawCall::Fill:
                SDL_RenderFillRectF(r, &c.dest);
                break;
            case SdlDrawCall::Geometry:
                SDL_RenderGeometry(r, c.texture, c.vertices.data(), int(c.vertices.size()),
                                   c.indices.empty() ? nullptr : c.indices.data(),
                                   int(c.indices.size()));
                break;
        }
    }
    SDL_RenderFlush(r);
}

// The frame's calls as they would be with every picture ready for its draw: at the size it is
// drawn, on whole pixels, its tint baked in, an opaque one in the format of the frame. The
// textures made for it are kept in `made`.
struct Prepared {
    std::vector<SdlDrawCall> calls;
    std::vector<SDL_Texture*> made;
    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() {
        for (SDL_Texture* t : made)
            SDL_DestroyTexture(t);
    }
};
void prepareCalls(SDL_Renderer* r, const std::vector<SdlDrawCall>& calls, Prepared& out) {
    Uint32 frameFormat = SDL_PIXELFORMAT_RGB888;  // the headless frame's
    for (SdlDrawCall c : calls) {
        if (c.kind != SdlDrawCall::Copy || !c.texture) {
            out.calls.push_back(std::move(c));
            continue;
        }
        int w = int(std::lround(c.dest.w)), h = int(std::lround(c.dest.h));
        Uint32 format = 0;
        int tw = 0, th = 0;
        SDL_QueryTexture(c.texture, &format, nullptr, &tw, &th);
        int sw = c.hasSource ? c.source.w : tw, sh = c.hasSource ? c.source.h : th;
        bool opaque = c.blend == SDL_BLENDMODE_NONE;
        bool tinted = c.modulation.r != 255 || c.modulation.g != 255 || c.modulation.b != 255;
        bool ready = w == sw && h == sh && !tinted && (!opaque || format == frameFormat);
        if (!ready && w > 0 && h > 0) {
            SDL_Texture* t =
                SDL_CreateTexture(r, opaque ? frameFormat : Uint32(SDL_PIXELFORMAT_ARGB8888),
                                  SDL_TEXTUREACCESS_TARGET, w, h);
            if (t) {
                SDL_Texture* previous = SDL_GetRenderTarget(r);
                SDL_SetRenderTarget(r, t);
                SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(c.texture, c.modulation.r, c.modulation.g, c.modulation.b);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_RenderCopy(r, c.texture, c.hasSource ? &c.source : nullptr, nullptr);
                SDL_RenderFlush(r);
                SDL_SetRenderTarget(r, previous);
                out.made.push_back(t);
                c.texture = t;
                c.hasSource = false;
                c.modulation = {255, 255, 255, c.modulation.a};
            }
        }
        c.dest = {std::floor(c.dest.x), std::floor(c.dest.y), float(w), float(h)};
        out.calls.push_back(std::move(c));
    }
    SDL_RenderSetViewport(r, nullptr);
}

// The calls of a frame, one a line (while their textures still exist).
// The calls of a frame, one a line with what each costs replayed alone (while their textures
// still exist; the replays overwrite the frame's picture).
std::string describeCalls(SDL_Renderer* r, const std::vector<SdlDrawCall>& calls) {
    auto cost = [r](const std::vector<SdlDrawCall>& list) {
        double t0 = threadSeconds();
        for (int k = 0; k < 5; ++k)
            replay(r, list);
        return 1000 * (threadSeconds() - t0) / 5;
    };
    double clear = cost({});
    std::string out;
    char line[240];
    for (const SdlDrawCall& c : calls) {
        int w = 0, h = 0;
        if (c.texture) SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
        std::snprintf(line, sizeof line,
                      "  kind %d blend %d mod %3d,%3d,%3d,%3d tex %4dx%-4d src %4dx%-4d dst "
                      "%.1fx%.1f angle %.1f verts %zu: %.3f ms\n",
                      int(c.kind), int(c.blend), c.modulation.r, c.modulation.g, c.modulation.b,
                      c.modulation.a, w, h, c.hasSource ? c.source.w : w,
                      c.hasSource ? c.source.h : h, c.dest.w, c.dest.h, c.angle, c.vertices.size(),
                      cost({c}) - clear);
        out += line;
    }
    return out;
}

// Where the replay's time goes, call by call.
void printCallCosts(SDL_Renderer* r, const std::vector<SdlDrawCall>& calls) {
    for (size_t i = 0; i < calls.size(); ++i) {
        std::vector<SdlDrawCall> one{calls[i]};
        auto t0 = Clock::now();
        for (int k = 0; k < 50; ++k)
            replay(r, one);
        int w = 0, h = 0;
        if (calls[i].texture) SDL_QueryTexture(calls[i].texture, nullptr, nullptr, &w, &h);
        SDL_FRect dest = calls[i].dest;
        if (!calls[i].vertices.empty()) {  // the triangles' bounds
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const SDL_Vertex& v : calls[i].vertices) {
                x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            }
            dest = {x0, y0, x1 - x0, y1 - y0};
        }
        std::printf(
            "call %2zu kind %d blend %d mod %3d,%3d,%3d,%3d tex %4dx%-4d dst %.0fx%.0f"
            " src %d verts %zu: %.3f ms\n",
            i, int(calls[i].kind), int(calls[i].blend), calls[i].modulation.r,
            calls[i].modulation.g, calls[i].modulation.b, calls[i].modulation.a, w, h, dest.w,
            dest.h, int(calls[i].hasSource), calls[i].vertices.size(),
            1000 * secondsSince(t0) / 50);
    }
}

// A drawn host in the salon's washing step, `frames` frames after its load; null (and `err`)
// when the scene does not load.
std::unique_ptr<GameHost> drawnSalon(const DataDir& data, int frames, DataError& err) {
    warmPictureCache();
    auto gh = std::make_unique<GameHost>(drawnConfig(true, data));
    if (!gh->host->loadScene("MainGameScene", err)) return nullptr;
    gh->host->step(frames);
    return gh;
}

// The salon's washing step, drawn in software at 640x960: one game frame (update and draw)
// against the replay of that frame's calls, in the same process on the same renderer.
void BM_SalonFrameVsReplay(benchmark::State& state) {
    DataDir data(true);
    DataError err;
    auto gh = drawnSalon(data, 120, err);
    if (!gh) return state.SkipWithError(err.str().c_str());
    HeadlessHost& host = *gh->host;
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return state.SkipWithError("no render system");
    rs->setSkipUnchanged(false);  // the cost of drawing it, every frame
    std::vector<SdlDrawCall> calls;
    rs->context().setRecorder(&calls);
    host.step();
    rs->context().setRecorder(nullptr);
    if (std::getenv("QUORVEL_BENCH_CALLS")) printCallCosts(rs->renderer(), calls);
    Prepared ideal;
    prepareCalls(rs->renderer(), calls, ideal);
    double game = 0, raw = 0, best = 0, gameCpu = 0, bestCpu = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = threadSeconds();
        host.step();
        double g = secondsSince(t0);
        gameCpu += threadSeconds() - c0;
        t0 = Clock::now();
        replay(rs->renderer(), calls);
        double w = secondsSince(t0);
        t0 = Clock::now();
        c0 = threadSeconds();
        replay(rs->renderer(), ideal.calls);
        best += secondsSince(t0);
        bestCpu += threadSeconds() - c0;
        game += g;
        raw += w;
        state.SetIterationTime(g);
    }
    double n = double(state.iterations());
    state.counters["game_ms"] = 1000 * game / n;
    state.counters["replay_ms"] = 1000 * raw / n;
    state.counters["ratio"] = raw > 0 ? game / raw : 0;
    // Against the same frame with every picture ready for its draw: what is left to gain.
    state.counters["prepared_ms"] = 1000 * best / n;
    state.counters["prepared_ratio"] = best > 0 ? game / best : 0;
    // The same by the thread's processor time, which waiting for a core does not count.
    state.counters["prepared_ratio_cpu"] = bestCpu > 0 ? gameCpu / bestCpu : 0;
    state.counters["calls"] = double(calls.size());
}
BENCHMARK(BM_SalonFrameVsReplay)->UseManualTime()->Unit(benchmark::kMillisecond);

// One drawn frame (update and draw) of a scene left alone after it settled, at 640x960 in
// software: what its idle animations cost.
// With `windowed`, as a window on a 1280x1024 display shows it: a 614x921 screen, the pictures
// prepared for the full screen's 682x1023.
void sceneFrame(benchmark::State& state, const char* scene, bool windowed) {
    warmPictureCache();
    DataDir data(true);
    HeadlessHost::Config c = drawnConfig(true, data);
    if (windowed) c.screenSize = {614, 921};
    GameHost gh(c);
    HeadlessHost& host = *gh.host;
    if (windowed) host.engine().resources().setRasterScale(1023.0f / 1920.0f);
    DataError err;
    if (!host.loadScene(scene, err)) return state.SkipWithError(err.str().c_str());
    host.step(120);
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return state.SkipWithError("no render system");
    rs->setSkipUnchanged(false);  // the cost of drawing it, every frame
    std::vector<SdlDrawCall> calls;
    rs->context().setRecorder(&calls);
    host.step();
    rs->context().setRecorder(nullptr);
    if (std::getenv("QUORVEL_BENCH_CALLS")) printCallCosts(rs->renderer(), calls);
    double raw = 0;
    long bakes = rs->context().bakesMade();
    for (auto _ : state) {
        host.step();
        state.PauseTiming();
        auto t0 = Clock::now();
        replay(rs->renderer(), calls);
        raw += secondsSince(t0);
        state.ResumeTiming();
    }
    state.counters["replay_ms"] = 1000 * raw / double(state.iterations());
    state.counters["calls"] = double(calls.size());
    // Looks baked per frame: near nothing once the scene has settled.
    state.counters["bakes"] =
        double(rs->context().bakesMade() - bakes) / double(state.iterations());
}
void BM_MenuFrame(benchmark::State& state) {
    sceneFrame(state, "MenuScene", state.range(0) != 0);
}
void BM_TitleFrame(benchmark::State& state) {
    sceneFrame(state, "TitleScene", state.range(0) != 0);
}
void BM_SalonFrame(benchmark::State& state) {
    sceneFrame(state, "MainGameScene", state.range(0) != 0);
}
BENCHMARK(BM_MenuFrame)->ArgName("windowed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrame)->ArgName("windowed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalonFrame)->ArgName("windowed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Where a visit is: the scene, and in the salon its kit group.
std::string stageOf(Engine& e) {
    Scene* s = e.activeScene();
    if (!s) return "none";
    std::string name = s->name();
    if (name == "MainGameScene")
        if (auto* m = e.findObjectOfType<MainGameScript>()) {
            static const char* groups[] = {"salon-wash", "salon-style", "salon-ending",
                                           "salon-photo"};
            return groups[int(m->gameGroup) & 3];
        }
    return name;
}

// Peak resident memory per stage of one whole visit played by the built-in player, from the
// process's own accounting (the peak is reset as each stage begins).
void visitMemory(benchmark::State& state, bool draw) {
    warmPictureCache();
    for (auto _ : state) {
        std::map<std::string, double> peaks;
        double overall = 0;
        {
            DataDir data(true);
            Registry r;
            quorvel::testing::registerGameTypes(r);
            resetPeak();
            HeadlessHost host(r, drawnConfig(draw, data));
            DataError err;
            auto player = startVisit(host, err);
            if (!player) return state.SkipWithError(err.str().c_str());
            std::string stage = stageOf(host.engine());
            for (int f = 0; f < 30000 && player->rounds() < 1; ++f) {
                host.step();
                std::string now = stageOf(host.engine());
                if (now != stage) {
                    double hwm = statusMB("VmHWM");
                    peaks[stage] = std::max(peaks[stage], hwm);
                    overall = std::max(overall, hwm);
                    resetPeak();
                    stage = now;
                }
            }
            double hwm = statusMB("VmHWM");
            peaks[stage] = std::max(peaks[stage], hwm);
            overall = std::max(overall, hwm);
        }
        state.counters["peak_MB"] = overall;
        for (auto& [stage, mb] : peaks)
            state.counters[stage + "_MB"] = mb;
    }
}
void BM_VisitMemoryHeadlessDrawn(benchmark::State& state) {
    visitMemory(state, true);
}
void BM_VisitMemoryHeadlessUndrawn(benchmark::State& state) {
    visitMemory(state, false);
}
BENCHMARK(BM_VisitMemoryHeadlessDrawn)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_VisitMemoryHeadlessUndrawn)->Iterations(1)->Unit(benchmark::kSecond);

// What a drawn frame costs in each stage of a visit (the frames left out as unchanged count as
// the little they cost): the mean and the longest, in ms.
// At 640x960 and at 1280x1920 (the game in full screen on a large display). With
// QUORVEL_BENCH_CALLS set, the calls of each stage's worst frame are printed with their costs.
void BM_VisitFramePerStage(benchmark::State& state) {
    const Vec2 screen{float(state.range(0)), float(state.range(0)) * 1.5f};
    warmPictureCache(screen);
    const bool calls = std::getenv("QUORVEL_BENCH_CALLS") != nullptr;
    for (auto _ : state) {
        Visit visit(true, screen);
        if (!visit.player) return state.SkipWithError(visit.err.str().c_str());
        HeadlessHost& host = visit.host();
        AutoPlayer* player = visit.player.get();
        std::map<std::string, std::pair<double, int>> sums;
        std::map<std::string, double> worst, worstCpu, sumCpu;
        std::map<std::string, std::string> worstCalls;
        std::vector<SdlDrawCall> frame;
        for (int f = 0; f < 30000 && player->rounds() < 1; ++f) {
            std::string stage = stageOf(host.engine());
            RenderSystem* rs = RenderSystem::current();
            frame.clear();
            if (calls && rs) rs->context().setRecorder(&frame);
            long bakes = rs ? rs->context().bakesMade() : 0;
            size_t textures = rs ? rs->context().textureCount() : 0;
            auto t0 = Clock::now();
            double c0 = threadSeconds();
            host.step();
            double ms = 1000 * secondsSince(t0), cpu = 1000 * (threadSeconds() - c0);
            if (calls && rs && RenderSystem::current() == rs) rs->context().setRecorder(nullptr);
            if (stageOf(host.engine()) != stage) continue;  // a load, measured elsewhere
            sums[stage].first += ms;
            sums[stage].second += 1;
            sumCpu[stage] += cpu;
            worst[stage] = std::max(worst[stage], ms);
            if (cpu > worstCpu[stage]) {
                worstCpu[stage] = cpu;
                if (calls && rs && RenderSystem::current() == rs)
                    worstCalls[stage] =
                        "  looks baked " + std::to_string(rs->context().bakesMade() - bakes) +
                        ", pictures uploaded " +
                        std::to_string(long(rs->context().textureCount()) - long(textures)) + "\n" +
                        describeCalls(rs->renderer(), frame);
            }
        }
        // The frame's own thread's processor time as well: on a busy machine the wall clock
        // mostly counts waiting for a core.
        for (auto& [stage, sum] : sums) {
            state.counters[stage + "_mean_ms"] = sum.first / std::max(1, sum.second);
            state.counters[stage + "_worst_ms"] = worst[stage];
            state.counters[stage + "_mean_cpu_ms"] = sumCpu[stage] / std::max(1, sum.second);
            state.counters[stage + "_worst_cpu_ms"] = worstCpu[stage];
        }
        for (auto& [stage, list] : worstCalls)
            std::printf("worst frame of %s (%.2f ms of processor time):\n%s", stage.c_str(),
                        worstCpu[stage], list.c_str());
    }
}
BENCHMARK(BM_VisitFramePerStage)
    ->ArgName("width")
    ->Arg(640)
    ->Arg(1280)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The longest frame around each scene change of a drawn visit (the 40 frames before it, while
// the cover closes, to 20 after): the load itself should only build objects.
void BM_SceneChangeLongestFrame(benchmark::State& state) {
    warmPictureCache();
    for (auto _ : state) {
        Visit visit(true);
        if (!visit.player) return state.SkipWithError(visit.err.str().c_str());
        HeadlessHost& host = visit.host();
        AutoPlayer* player = visit.player.get();
        auto sceneName = [&] {
            Scene* s = host.engine().activeScene();
            return s ? s->name() : std::string("none");
        };
        std::vector<double> frames;
        std::vector<std::pair<size_t, std::string>> changes;
        std::string scene = sceneName();
        for (int f = 0; f < 30000 && player->rounds() < 1; ++f) {
            auto t0 = Clock::now();
            host.step();
            frames.push_back(1000 * secondsSince(t0));
            if (std::string now = sceneName(); now != scene) {
                changes.push_back({frames.size() - 1, scene.substr(0, scene.size() - 5) + ">" +
                                                          now.substr(0, now.size() - 5)});
                scene = now;
            }
        }
        double worst = 0;
        for (auto& [at, name] : changes) {
            double longest = 0;
            for (size_t i = at > 40 ? at - 40 : 0; i < std::min(frames.size(), at + 20); ++i)
                longest = std::max(longest, frames[i]);
            state.counters[name + "_ms"] = longest;
            worst = std::max(worst, longest);
        }
        state.counters["worst_ms"] = worst;
    }
}
BENCHMARK(BM_SceneChangeLongestFrame)->Iterations(1)->Unit(benchmark::kSecond);

// How long after the splash's 3.0 s the title answers, with frames paced at 60 a second:
// start-up, then every frame's time over its 1/60 s, until the title is up and not paused.
void BM_TitleInteractiveAfterSplash(benchmark::State& state) {
    warmPictureCache();
    for (auto _ : state) {
        DataDir data(true);
        auto t0 = Clock::now();
        GameHost gh(drawnConfig(true, data));
        HeadlessHost& host = *gh.host;
        DataError err;
        if (!host.loadScene("SplashScene", err)) return state.SkipWithError(err.str().c_str());
        double over = secondsSince(t0);
        double gameTime = 0;
        bool up = false;
        for (int f = 0; f < 600 && !up; ++f) {
            auto t1 = Clock::now();
            host.step();
            over += std::max(0.0, secondsSince(t1) - 1.0 / 60);
            gameTime += 1.0 / 60;
            Scene* s = host.engine().activeScene();
            auto* title = host.engine().findObjectOfType<TitleManagerScript>();
            up = s && s->name() == "TitleScene" && title && !title->isPause;
        }
        if (!up) return state.SkipWithError("the title never came up");
        state.counters["late_s"] = over;
        state.counters["splash_s"] = gameTime;
        state.SetIterationTime(over);
    }
}
BENCHMARK(BM_TitleInteractiveAfterSplash)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The salon loaded by a fresh program and its first frame drawn; cold: on a machine where the
// game has never run (nothing prepared yet).
void salonFirstLoad(benchmark::State& state, bool warm) {
    if (warm) warmPictureCache();
    for (auto _ : state) {
        DataDir data(warm);
        GameHost gh(drawnConfig(true, data));
        HeadlessHost& host = *gh.host;
        auto t0 = Clock::now();
        DataError err;
        if (!host.loadScene("MainGameScene", err)) return state.SkipWithError(err.str().c_str());
        host.step();
        state.SetIterationTime(secondsSince(t0));
    }
}
void BM_SalonFirstLoadDrawn(benchmark::State& state) {
    salonFirstLoad(state, true);
}
void BM_SalonFirstLoadDrawnCold(benchmark::State& state) {
    salonFirstLoad(state, false);
}
BENCHMARK(BM_SalonFirstLoadDrawn)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalonFirstLoadDrawnCold)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A machine's first run as a player meets it: nothing prepared yet, the splash playing in real
// time (while it plays the pictures of the scenes after it are prepared), then the title up,
// then the salon's load and first frame.
void BM_FirstRunOnAMachine(benchmark::State& state) {
    for (auto _ : state) {
        DataDir data(false);
        GameHost gh(drawnConfig(true, data));
        HeadlessHost& host = *gh.host;
        DataError err;
        if (!host.loadScene("SplashScene", err)) return state.SkipWithError(err.str().c_str());
        double late = 0;
        bool up = false;
        for (int f = 0; f < 900 && !up; ++f) {
            auto t1 = Clock::now();
            host.step();
            double spent = secondsSince(t1);
            late += std::max(0.0, spent - 1.0 / 60);
            if (spent < 1.0 / 60)
                std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - spent));
            Scene* s = host.engine().activeScene();
            auto* title = host.engine().findObjectOfType<TitleManagerScript>();
            up = s && s->name() == "TitleScene" && title && !title->isPause;
        }
        if (!up) return state.SkipWithError("the title never came up");
        // What a child takes to pick a customer: the rest is prepared by then too.
        for (int f = 0; f < 120; ++f) {
            host.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        auto t0 = Clock::now();
        if (!host.loadScene("MainGameScene", err)) return state.SkipWithError(err.str().c_str());
        host.step();
        double salon = secondsSince(t0);
        state.counters["title_late_s"] = late;
        state.counters["salon_load_ms"] = salon * 1000;
        state.SetIterationTime(salon);
    }
}
BENCHMARK(BM_FirstRunOnAMachine)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// The built-in player without drawing: game seconds per wall second.
void BM_AutoplayUndrawn(benchmark::State& state) {
    const int frames = 6000;
    warmPictureCache();
    for (auto _ : state) {
        Visit visit(false);
        if (!visit.player) return state.SkipWithError(visit.err.str().c_str());
        HeadlessHost& host = visit.host();
        auto t0 = Clock::now();
        std::clock_t c0 = std::clock();
        host.step(frames);
        double wall = secondsSince(t0);
        // On a busy machine the wall clock mostly counts waiting for a core; the process's own
        // processor time (all its threads) is what the run costs.
        double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
        state.SetIterationTime(wall);
        state.counters["x_realtime"] = (frames / 60.0) / wall;
        state.counters["x_realtime_cpu"] = cpu > 0 ? (frames / 60.0) / cpu : 0;
    }
}
BENCHMARK(BM_AutoplayUndrawn)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The photo's PNG (a drawn salon at 640x960), as the worker makes it after a capture.
void BM_PhotoEncode(benchmark::State& state) {
    DataDir data(true);
    DataError err;
    auto gh = drawnSalon(data, 60, err);
    if (!gh) return state.SkipWithError(err.str().c_str());
    SpritePtr shot = ScreenCapture::capture();
    if (!shot) return state.SkipWithError("no capture");
    size_t bytes = 0;
    for (auto _ : state)
        bytes = ScreenCapture::encodePng(*shot).size();
    state.counters["KB"] = double(bytes) / 1024;
}
BENCHMARK(BM_PhotoEncode)->Unit(benchmark::kMillisecond);

// What `quorvel --headless --autoplay --frames 2400 --screenshot` costs.
void BM_ScreenshotRun(benchmark::State& state) {
    const int frames = 2400;
    warmPictureCache();
    for (auto _ : state) {
        DataDir data(true);
        auto t0 = Clock::now();
        HeadlessHost::Config c = drawnConfig(true, data);
        c.drawOnlyWhenRead = true;  // as the command line runs it
        GameHost gh(c);
        HeadlessHost& host = *gh.host;
        DataError err;
        auto player = startVisit(host, err);
        if (!player) return state.SkipWithError(err.str().c_str());
        host.step(frames);
        std::string shot = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/quorvel-bench-shot.png";
        if (!host.saveScreenshot(shot, err)) return state.SkipWithError(err.str().c_str());
        RenderSystem* rs = RenderSystem::current();
        state.counters["frames_drawn"] = rs ? double(rs->framesDrawn()) : 0;
        state.SetIterationTime(secondsSince(t0));
    }
}
BENCHMARK(BM_ScreenshotRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
