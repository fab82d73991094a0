// While the splash plays, the pictures of the scenes after it are prepared on disk, so that on
// a machine's first run those scenes load without rasterising; nothing is done where nothing
// would read the copies.
#include "engine/resources/Resources.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/PictureWarmup.h"
#include "tests/support/GameFixture.h"

#include <filesystem>
#include <map>

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

std::string svg(const char* fill) {
    return std::string(
               "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='60'>"
               "<rect x='5' y='5' width='60' height='40' fill='") +
           fill + "'/></svg>";
}

struct PictureWarmupTest : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        registerEngineTypes(registry);
        write("Pics/Top.svg", svg("#d04040"));
        write("Pics/Inner.svg", svg("#40d040"));
        write("Pics/Arm.svg", svg("#4040d0"));
        write("Pics/Extra.svg", svg("#40d0d0"));
        // A picture and a template of the same name: both count.
        write("Kit/Box.svg", svg("#d0d040"));
        write("prefabs/Kit/Box.json", R"({ "name": "Box", "components": [
            { "type": "SpriteRenderer", "sprite": "Pics/Inner" } ] })");
        // A skeleton is named bare; its attachments are pictures.
        write("skeletons/Doll.json", R"({ "slots": [ { "attachment": "Pics/Arm" } ] })");
        write("scenes/Next.json", R"({ "objects": [
            { "name": "Top", "components": [ { "type": "SpriteRenderer", "sprite": "Pics/Top" } ] },
            { "name": "Icon", "components": [ { "type": "SpriteRenderer", "sprite": "Kit/Box" } ] },
            { "template": "Kit/Box", "name": "Box" },
            { "name": "Figure", "components": [ { "type": "SkeletonAnimation", "skeletonData": "Doll" } ] } ] })");
    }
    HeadlessHost::Config drawing() const {
        HeadlessHost::Config c = config();
        c.draw = true;
        return c;
    }
    // The copies on disk, with when each was written.
    std::map<std::string, fs::file_time_type> copies() const {
        std::map<std::string, fs::file_time_type> out;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(root / "data/cache/pictures", ec))
            if (e.is_regular_file()) out[e.path().string()] = e.last_write_time();
        return out;
    }
};

TEST_F(PictureWarmupTest, TheNextScenesArePreparedOnDiskOnceAndLaterLoadsReadTheCopies) {
    startHost(drawing());
    // A picture no scene names (chosen in code) can be asked for by name.
    engine().warmPictures({"Next", "NoSuchScene"}, {"Pics/Extra", "Pics/Missing"});
    ASSERT_NE(engine().warmup(), nullptr);
    EXPECT_EQ(engine().warmup()->wait(), 5u);
    auto made = copies();
    ASSERT_EQ(made.size(), 5u);
    for (const char* name : {"Top", "Inner", "Arm", "Box", "Extra"}) {
        bool found = false;
        for (auto& [file, when] : made)
            found = found || file.find(std::string("/") + name + ".") != std::string::npos;
        EXPECT_TRUE(found) << name;
    }

    // A second run of the game finds them made: nothing is made again, by it or by the loads.
    startHost(drawing());
    engine().warmPictures({"Next"});
    EXPECT_EQ(engine().warmup()->wait(), 0u);
    for (const char* path : {"Pics/Top", "Pics/Inner", "Pics/Arm", "Kit/Box"}) {
        SpritePtr s = engine().resources().sprite(path);
        ASSERT_NE(s, nullptr) << path;
        EXPECT_TRUE(s->holdsPixels()) << path;
        EXPECT_FALSE(s->placeholder) << path;
    }
    EXPECT_EQ(copies(), made);
}

TEST_F(PictureWarmupTest, NothingIsPreparedWhereNothingWouldReadIt) {
    struct Case {
        const char* name;
        bool draw;
        bool dataDir;
    };
    for (const Case& c : {Case{"a run that never draws", false, true},
                          Case{"a run that keeps no files", true, false}}) {
        SCOPED_TRACE(c.name);
        HeadlessHost::Config config = drawing();
        config.draw = c.draw;
        if (!c.dataDir) config.dataDir.clear();
        startHost(config);
        engine().warmPictures({"Next"});
        EXPECT_EQ(engine().warmup(), nullptr);
        EXPECT_TRUE(copies().empty());
    }
}

}  // namespace
