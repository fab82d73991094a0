// Resource lookups: the installed data's folders are read once and remembered, other roots
// (a test's own files) are asked every time, so a file written after the start is still found.
#include "engine/resources/FolderIndex.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::freshTestFolder;
using testing::writeTextFile;

TEST(FolderIndex, TellsRegularFilesFromFoldersLinksAndMissingNames) {
    fs::path root = freshTestFolder("quorvel-index");
    writeTextFile(root, "a.png", "x");
    writeTextFile(root, "sub/b.json", "{}");
    fs::create_directories(root / "sub" / "dir.png");
    fs::create_symlink(root / "a.png", root / "link.png");
    fs::create_directory_symlink(root / "sub", root / "linked");
    fs::create_symlink(root / "gone.png", root / "broken.png");
    FolderIndex index(root.string());
    struct Case {
        const char* path;
        bool file;
    };
    for (const Case& c :
         {Case{"a.png", true}, Case{"sub/b.json", true}, Case{"sub/dir.png", false},
          Case{"link.png", true}, Case{"linked", false}, Case{"linked/b.json", true},
          Case{"broken.png", false}, Case{"missing.png", false}, Case{"nofolder/x.png", false},
          Case{"sub", false}, Case{"sub/", false}, Case{"sub/.", false}, Case{"", false}})
        for (int again = 0; again < 2; ++again)  // the remembered answer is the same
            EXPECT_EQ(index.holdsFile(c.path), c.file) << c.path << (again ? " again" : "");
    fs::remove_all(root);
}

TEST(FolderIndex, AFolderIsReadOnceForTheRun) {
    fs::path root = freshTestFolder("quorvel-index");
    writeTextFile(root, "ui/old.png", "x");
    FolderIndex index(root.string());
    EXPECT_FALSE(index.holdsFile("ui/new.png"));
    EXPECT_FALSE(index.holdsFile("later/x.png"));
    writeTextFile(root, "ui/new.png", "x");
    writeTextFile(root, "later/x.png", "x");
    fs::remove(root / "ui" / "old.png");
    // Nothing is asked of the disk again: the installed data does not change while it runs.
    EXPECT_FALSE(index.holdsFile("ui/new.png"));
    EXPECT_FALSE(index.holdsFile("later/x.png"));
    EXPECT_TRUE(index.holdsFile("ui/old.png"));
    // A folder first asked for now is read now.
    writeTextFile(root, "fresh/y.png", "x");
    EXPECT_TRUE(index.holdsFile("fresh/y.png"));
    // Told of added files (a downloaded data package), it reads its folders again.
    index.forget();
    EXPECT_TRUE(index.holdsFile("ui/new.png"));
    EXPECT_TRUE(index.holdsFile("later/x.png"));
    EXPECT_FALSE(index.holdsFile("ui/old.png"));
    fs::remove_all(root);
}

TEST(ResourceLookup, FilesWrittenAfterTheStartAreFoundInFrontOfTheInstalledData) {
    fs::path root = freshTestFolder("quorvel-lookup");
    std::vector<std::string> roots{root.string()};
    for (const std::string& r : Resources::installedRoots())
        roots.push_back(r);
    ASSERT_GE(roots.size(), 3u);
    Resources res(roots);
    // The installed data answers from what it read; the game's files are there.
    EXPECT_EQ(res.findFile("scenes/SplashScene.json"), roots[1] + "/scenes/SplashScene.json");
    EXPECT_TRUE(res.spriteExists("UI/Btn_Ok"));
    EXPECT_TRUE(res.spriteExists("Title/en/T_1"));  // generated art
    EXPECT_FALSE(res.spriteExists("UI/Btn_Later"));
    // The test's own folder is asked every time: what it writes after a miss is found, and
    // in front of the game's copy.
    writeTextFile(root, "UI/Btn_Later.svg", "<svg/>");
    writeTextFile(root, "scenes/SplashScene.json", "{}");
    EXPECT_TRUE(res.spriteExists("UI/Btn_Later"));
    EXPECT_EQ(res.findFile("scenes/SplashScene.json"), (root / "scenes/SplashScene.json").string());
    std::string text;
    DataError err;
    EXPECT_TRUE(res.readText("scenes/SplashScene.json", text, err)) << err.str();
    EXPECT_EQ(text, "{}");
    for (const char* outside :
         {"../x.json", "/etc/passwd", "", "scenes/../scenes/SplashScene.json"})
        EXPECT_EQ(res.findFile(outside), "") << outside;
    fs::remove_all(root);
}

}  // namespace
}  // namespace quorvel
