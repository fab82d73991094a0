// Every host runs its frames through one driver and sets the game up the one way: the string
// tables of its configuration, one platform, background jobs given their time after each
// frame, and a tick that tells when the game is over.
#include "engine/core/JobService.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/WindowHost.h"
#include "engine/localization/Localization.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingPlatform.h"
#include "tests/support/TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace quorvel::testing {
namespace {

// Runs the same tests against a headless host and a window host, both handled as a plain
// FrameDriver. A HostKind pairs a name with the function that builds that host from a shared
// HostConfig, and the instantiation at the end runs each test once per kind. The fixture registers
// the engine types before a host exists; a test then takes base(), adds what it needs, builds its
// host and advances it with tick().
struct HostKind {
    const char* name;
    std::unique_ptr<FrameDriver> (*make)(Registry&, const HostConfig&);
};

std::unique_ptr<FrameDriver> headless(Registry& r, const HostConfig& base) {
    HeadlessHost::Config c;
    // Assigns just the HostConfig part, so the fields that the headless Config adds keep their
    // defaults.
    static_cast<HostConfig&>(c) = base;
    return std::make_unique<HeadlessHost>(r, c);
}

std::unique_ptr<FrameDriver> window(Registry& r, const HostConfig& base) {
    // Set before the host is built, so that SDL opens no real window; the 1 replaces a driver
    // already named in the environment.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowHost::Config c;
    static_cast<HostConfig&>(c) = base;
    c.paced = false;
    c.screenSize = {320, 480};
    auto host = std::make_unique<WindowHost>(r, c);
    // ASSERT macros need a void function, so a window that fails to open is recorded here and the
    // host is returned all the same.
    if (DataError err; !host->opened(err)) ADD_FAILURE() << err.str();
    return host;
}

class FrameDriverTest : public ::testing::TestWithParam<HostKind> {
protected:
    Registry registry;
    std::filesystem::path root = freshTestFolder("quorvel-driver");
    std::unique_ptr<FrameDriver> host;

    void SetUp() override { registerEngineTypes(registry); }
    void TearDown() override {
        // The host ends before its data folder is deleted under it.
        host.reset();
        std::filesystem::remove_all(root);
    }
    HostConfig base() const {
        HostConfig c;
        c.dataDir = (root / "data").string();
        c.recordPlatform = true;
        return c;
    }
};

TEST_P(FrameDriverTest, TheStringTablesOfTheConfigurationAreLoadedByEveryHost) {
    HostConfig c = base();
    c.stringTables = {"Quorvel"};
    host = GetParam().make(registry, c);
    Localization& l = Localization::instance();
    // Gives up after 1000 ticks, which is at least two seconds of sleeping, so a table that never
    // loads fails the test instead of hanging it.
    for (int i = 0; i < 1000 && !l.isInitialized(); ++i) {
        host->tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a worker reads them
    }
    ASSERT_TRUE(l.isInitialized());
    DataError err;
    EXPECT_TRUE(l.tablesRead(err)) << err.str();
    EXPECT_GE(l.availableLocales().size(), 2u);
}

TEST_P(FrameDriverTest, EveryHostHasOnePlatformTheOneItsConfigurationAsksFor) {
    host = GetParam().make(registry, base());
    EXPECT_NE(RecordingPlatform::current(), nullptr);
    int calls = 0;
    Platform::current().post([&] { ++calls; });
    host->tick();
    // 0 would mean the posted call was still waiting after the frame, 2 that it ran twice.
    EXPECT_EQ(calls, 1);
}

TEST_P(FrameDriverTest, BackgroundJobsOnTheMainThreadGetTheirSliceAfterEachFrame) {
    HostConfig c = base();
    c.inlineJobs = true;
    host = GetParam().make(registry, c);
    ASSERT_FALSE(host->engine().jobs().threaded());
    int slices = 0;
    // Returns More for slices 1 and 2 and Done for slice 3, so at one slice a frame the third tick
    // finishes it.
    Job job = host->engine().jobs().start(
        "three", [&] { return ++slices < 3 ? JobStep::More : JobStep::Done; });
    host->jobSliceSeconds = 0;  // one slice a frame
    host->tick();
    EXPECT_EQ(slices, 1);
    host->tick();
    host->tick();
    EXPECT_TRUE(job.done());
}

TEST_P(FrameDriverTest, TickSaysTheGameIsOverAfterTheFrameThatQuits) {
    host = GetParam().make(registry, base());
    EXPECT_TRUE(host->tick());
    uint64_t frames = host->engine().frameCount();
    host->engine().quit();
    EXPECT_FALSE(host->tick());
    // The tick that returns false has still run its frame, hence one more than before quit().
    EXPECT_EQ(host->engine().frameCount(), frames + 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, FrameDriverTest,
                         ::testing::Values(HostKind{"headless", headless},
                                           HostKind{"window", window}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::testing
