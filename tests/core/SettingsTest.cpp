#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

struct SettingsTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("quorvel-settings-" + std::to_string(::getpid()));
    fs::path file = dir / "settings.json";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    {
        Settings s(file.string());
        EXPECT_EQ(s.getInt("First", -1), -1);
        s.setInt("First", 1);
        s.setInt("BGMMuted", 0);
        EXPECT_TRUE(s.save());
    }
    Settings again(file.string());
    EXPECT_EQ(again.getInt("First", -1), 1);
    EXPECT_TRUE(again.hasKey("BGMMuted"));
    EXPECT_FALSE(again.dirty());
    // No temporary file is left behind.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, ADamagedFileReadsAsEmpty) {
    for (const char* junk : {"{ \"First\": ", "[1, 2]", "\x01\x02garbage", ""}) {
        std::ofstream(file) << junk;
        Settings s(file.string());
        EXPECT_EQ(s.getInt("First", 7), 7) << junk;
        s.setInt("First", 1);
        EXPECT_TRUE(s.save());
        EXPECT_EQ(Settings(file.string()).getInt("First", 0), 1);
    }
}

TEST_F(SettingsTest, AnUnwritableFolderReportsFailure) {
    Settings s("/proc/quorvel-no-such-dir/settings.json");
    s.setInt("First", 1);
    EXPECT_FALSE(s.save());
    EXPECT_EQ(s.getInt("First", 0), 1);  // still in memory
}

}  // namespace
