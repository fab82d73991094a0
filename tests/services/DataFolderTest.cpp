// The data folder is one level under the XDG data home, and the old two-level folder's files
// move up once without overwriting anything.
#include "engine/services/DataFolder.h"
#include "tests/support/RunQuorvel.h"
#include "tests/support/TestFiles.h"

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

// Checks where the data folder lies and how files from the older nested folder reach it. The first
// two tests call defaultDataFolder and moveDataFolder directly, and the last runs the whole
// program on a prepared folder. Each test works in its own fresh root, and those that depend on
// the environment point HOME or XDG_DATA_HOME into it before asking for the path. File contents
// are compared as raw bytes read back from disk.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using Env = quorvel::testing::ScopedEnv;

TEST(DataFolder, OneLevelUnderTheDataHome) {
    fs::path root = freshTestFolder("quorvel-datadir");
    {
        Env xdg("XDG_DATA_HOME", nullptr);
        Env home("HOME", root.c_str());
        EXPECT_EQ(defaultDataFolder(), (root / ".local/share/quorvel").string());
    }
    {
        Env xdg("XDG_DATA_HOME", (root / "xdg").c_str());
        EXPECT_EQ(defaultDataFolder(), (root / "xdg/quorvel").string());
    }
    {
        // A relative XDG_DATA_HOME counts as unset, so the path falls back to HOME.
        Env xdg("XDG_DATA_HOME", "relative/ignored");
        Env home("HOME", root.c_str());
        EXPECT_EQ(defaultDataFolder(), (root / ".local/share/quorvel").string());
    }
    fs::remove_all(root);
}

TEST(DataFolder, OldFilesMoveUpButNeverOverwrite) {
    fs::path root = freshTestFolder("quorvel-datamove");
    // The source of the move lies inside its own target, under the same name.
    fs::path now = root / "quorvel", old = now / "quorvel";
    writeTextFile(old, "settings.json", "old settings");
    writeTextFile(old, "Gallery/Album/a.png", "photo");
    writeTextFile(old, "Temp/x.png", "old temp");
    writeTextFile(now, "Temp/x.png", "new temp");  // already there: stays as it is

    DataFolderMove m = moveDataFolder(old.string(), now.string());
    EXPECT_EQ(readFile(now / "settings.json"), "old settings");
    EXPECT_EQ(readFile(now / "Gallery/Album/a.png"), "photo");
    EXPECT_EQ(readFile(now / "Temp/x.png"), "new temp");
    // The report counts top-level entries: settings.json and Gallery make the two moved ones,
    // however deep Gallery goes, and Temp is kept as a whole.
    EXPECT_EQ(m.kept, std::vector<std::string>{"Temp"});
    EXPECT_EQ(m.moved.size(), 2u);
    EXPECT_TRUE(fs::exists(old / "Temp/x.png"));  // nothing lost: the clash stays behind

    fs::remove_all(old / "Temp");
    m = moveDataFolder(old.string(), now.string());
    EXPECT_TRUE(m.moved.empty() && m.kept.empty());
    EXPECT_FALSE(fs::exists(old));  // empty: gone, so the move happens once
    // A third call finds no old folder at all and must report nothing, just like the call that
    // removed it.
    m = moveDataFolder(old.string(), now.string());
    EXPECT_TRUE(m.moved.empty() && m.kept.empty());
    fs::remove_all(root);
}

TEST(DataFolder, TheProgramMovesTheOldSettingsAndWritesOneLevelDeep) {
    fs::path root = freshTestFolder("quorvel-dataprog");
    // The environment is set before the program starts, so that it finds the prepared folder.
    Env xdg("XDG_DATA_HOME", nullptr);
    Env home("HOME", root.c_str());
    fs::path now = root / ".local/share/quorvel";
    writeTextFile(now / "quorvel", "settings.json", R"({ "BGMMuted": 1, "First": 1 })");
    ProgramRun r = runQuorvel("--scene TitleScene --frames 3");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("moved"), std::string::npos) << r.err;  // says what it did
    EXPECT_FALSE(fs::exists(now / "quorvel"));
    EXPECT_NE(readFile(now / "settings.json").find("\"BGMMuted\": 1"), std::string::npos);
    fs::remove_all(root);
}

}  // namespace
}  // namespace quorvel::testing
