/*
 * Checks that integer settings saved to a JSON file come back after a restart, and that a bad file
 * or a failed write does not lose what was there. Constructing a Settings reads the file, moves a
 * damaged one aside and clears leftover temporaries; changes then stay in memory, marked dirty,
 * until save() writes them. Tests imitate a restart by constructing another Settings on the same
 * path. Log lines are caught through a sink, which has to be set before the constructor runs,
 * since that already reports problems.
 */
#include "engine/settings/Settings.h"

#include "engine/core/Log.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

struct SettingsTest : ::testing::Test {
    // `file` is built from `dir`, so `dir` must stay declared first: members are initialized in
    // the order of declaration.
    fs::path dir = quorvel::testing::freshTestFolder("quorvel-settings");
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
    // The stored value is 0, so hasKey is needed to tell it from a key that is absent.
    EXPECT_TRUE(again.hasKey("BGMMuted"));
    // Reading values from the file does not count as a change, so a start alone causes no save.
    EXPECT_FALSE(again.dirty());
    // No temporary file is left behind.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, ADamagedOrUnreadableFileIsKeptAsideAndTheGameStartsFromDefaults) {
    struct Case {
        std::string text;
        const char* why;
        bool unreadable;  // the open itself fails (as for a file without read permission)
    };
    // The cases fail at different stages: parsing, the type of the top-level value, the number
    // range (1e400 is beyond a double, which ends near 1.8e308), the size and the opening. The
    // size case is valid JSON followed by 2 << 20 = 2,097,152 spaces, so only its length can
    // reject it.
    const Case cases[] = {
        {"{ \"First\": ", "invalid JSON", false},
        {"[1, 2]", "expected an object", false},
        {"\x01\x02garbage", "invalid JSON", false},
        {"", "invalid JSON", false},
        {"{\"x\":1e400}", "out of range", false},
        {"{ \"First\": 1 }" + std::string(2 << 20, ' '), "more than the 1 MB", false},
        {"{ \"First\": 1 }", "Permission denied", true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(file, std::ios::binary) << c.text;
        std::vector<std::string> lines;
        log::setSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
        // Stands in for the file reader and fails without touching the disk, so the outcome does
        // not depend on the rights of the user running the test.
        Settings::Reader denied = [](const std::string& path, std::string&, DataError& error) {
            error = {path, "", "cannot open the file (Permission denied)",
                     DataError::Kind::Unreadable};
            return false;
        };
        Settings s(file.string(), c.unreadable ? denied : Settings::fileReader());
        log::setSink(nullptr);
        // Two of the texts do hold a valid First of 1; getting 7 shows that nothing was taken from
        // a rejected file.
        EXPECT_EQ(s.getInt("First", 7), 7) << c.why;
        ASSERT_FALSE(s.setAside().empty()) << c.why;
        // What was there is kept whole, beside the new file.
        std::ifstream kept(s.setAside(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text) << c.why;
        // A single log line must carry both the reason and the path of the kept file.
        ASSERT_EQ(lines.size(), 1u) << c.why;
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(s.setAside()), std::string::npos) << lines[0];
        // Setting a file aside leaves its old path free, so the next save writes there and a new
        // start reads it.
        s.setInt("First", 1);
        EXPECT_TRUE(s.save());
        EXPECT_EQ(Settings(file.string()).getInt("First", 0), 1);
    }
}

// Files kept aside earlier in the same second (or the next) are never replaced.
TEST_F(SettingsTest, EveryDamagedFileKeptAsideStaysWhole) {
    // The names end in a time in seconds. Occupying this second and the next keeps the collision
    // likely even if the clock ticks over during the test.
    const long now = long(std::time(nullptr));
    for (long t : {now, now + 1})
        std::ofstream(dir / ("settings.json.damaged-" + std::to_string(t))) << "earlier " << t;
    std::set<std::string> kept;
    for (int i = 0; i < 3; ++i) {
        std::ofstream(file, std::ios::binary) << "{ broken " << i;
        log::setSink([](const std::string&, const std::string&) {});
        Settings s(file.string());
        log::setSink(nullptr);
        ASSERT_FALSE(s.setAside().empty());
        std::ifstream in(s.setAside(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  "{ broken " + std::to_string(i));
        kept.insert(s.setAside());
    }
    // A set drops duplicates, so three entries mean that each damaged file got a name of its own.
    EXPECT_EQ(kept.size(), 3u);
    for (long t : {now, now + 1}) {
        std::ifstream in(dir / ("settings.json.damaged-" + std::to_string(t)));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  "earlier " + std::to_string(t));
    }
}

// A file near the size limit that a start accepts is written back so the next start accepts
// it too; a change that would make it too large fails the save and keeps the file.
TEST_F(SettingsTest, WhatIsWrittenReadsBack) {
    std::string text = "{";
    int keys = 0;
    // Adds entries such as "K0":1 until the text is within 64 bytes of the limit. An entry takes
    // only about a dozen bytes, so the closing brace still fits. `keys` ends as the number of
    // entries, which makes keys - 1 the last one.
    for (; text.size() < maxFileBytes(FileKind::Settings) - 64; ++keys)
        text += (keys ? "," : "") + std::string("\"K") + std::to_string(keys) + "\":1";
    text += "}";
    std::ofstream(file, std::ios::binary) << text;
    {
        Settings s(file.string());
        ASSERT_TRUE(s.setAside().empty());
        // Replacing one digit with another keeps the length, so the save fits only if the writer
        // adds almost no spacing of its own.
        s.setInt("K0", 2);
        EXPECT_TRUE(s.save());
    }
    {
        Settings again(file.string());
        EXPECT_TRUE(again.setAside().empty());
        EXPECT_EQ(again.getInt("K0"), 2);
        EXPECT_EQ(again.getInt("K" + std::to_string(keys - 1)), 1);
        std::vector<std::string> lines;
        log::setSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
        // Each new entry needs at least 11 bytes, as in "Longer0":1, so a hundred need over 1,000
        // where fewer than 64 are free.
        for (int i = 0; i < 100; ++i)
            again.setInt("Longer" + std::to_string(i), 1);
        EXPECT_FALSE(again.save());
        log::setSink(nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("more than a settings file may have"), std::string::npos);
    }
    // The values come from the earlier successful save: K0 is 2, and none of the added keys
    // reached the disk.
    Settings last(file.string());
    EXPECT_TRUE(last.setAside().empty());
    EXPECT_EQ(last.getInt("K0"), 2);
    EXPECT_FALSE(last.hasKey("Longer0"));
}

TEST_F(SettingsTest, APathThatCannotBeWrittenFailsOnceAndTriesAgainOnTheNextChange) {
    // Two ways to fail: the target itself is a folder, or its parent is a regular file. Both
    // obstacles are made again for each round.
    for (const fs::path& target : {file, dir / "notafolder" / "settings.json"}) {
        fs::remove_all(dir);
        fs::create_directories(file);  // a folder in the file's place
        std::ofstream(dir / "notafolder") << "a file where --data-dir names a folder";
        std::vector<std::string> lines;
        log::setSink([&](const std::string&, const std::string& line) { lines.push_back(line); });
        {
            // The object is destroyed before the sink is removed, so anything it logs on the way
            // out would be counted too.
            Settings s(target.string());
            s.setInt("First", 1);
            EXPECT_TRUE(s.dirty());
            EXPECT_FALSE(s.save());
            // The engine saves while dirty() says so, once a frame: now it waits for a change.
            EXPECT_FALSE(s.dirty());
            EXPECT_EQ(s.getInt("First", 0), 1);  // still in memory
            s.setInt("First", 2);
            EXPECT_TRUE(s.dirty());
            EXPECT_FALSE(s.save());
            EXPECT_FALSE(s.dirty());
        }
        log::setSink(nullptr);
        // One line for the failed writes (and, for the folder, one at start).
        EXPECT_EQ(lines.size(), target == file ? 2u : 1u) << ::testing::PrintToString(lines);
        // The folder is still in place: neither the start nor the failed saves moved or replaced
        // it.
        EXPECT_TRUE(fs::is_directory(file));
    }
}

TEST_F(SettingsTest, TemporariesOfAnInterruptedSaveAreRemovedAtStart) {
    // No process runs with this id (above the largest the kernel hands out).
    std::ofstream(dir / "settings.json.tmp999999999") << "{ \"First\": ";
    // This process is running, but at start it has no write under way, so a temporary with its own
    // id must be a leftover and is removed too.
    std::ofstream(dir / ("settings.json.tmp" + std::to_string(::getpid()))) << "{";
    std::ofstream(dir / "settings.json.tmp1") << "{";  // pid 1 runs: its write may be under way
    // The id is unused, but the name belongs to another file, so the cleanup must leave it alone.
    std::ofstream(dir / "other.json.tmp999999999") << "{";
    Settings s(file.string());
    EXPECT_FALSE(fs::exists(dir / "settings.json.tmp999999999"));
    EXPECT_FALSE(fs::exists(dir / ("settings.json.tmp" + std::to_string(::getpid()))));
    EXPECT_TRUE(fs::exists(dir / "settings.json.tmp1"));
    EXPECT_TRUE(fs::exists(dir / "other.json.tmp999999999"));
}

}  // namespace
