// The one writer every file of the game goes through: a write that does not complete says so
// and leaves the old file whole, names kept aside are never taken, and only temporaries of
// writers that are gone are cleaned up.
#include "engine/core/Storage.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace quorvel;
namespace fs = std::filesystem;

namespace {

// Opens in binary so the comparison sees the exact bytes. A file that cannot be opened reads as an
// empty string.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Lists one level only, bare names, hidden files and folders included, so a leftover temporary
// shows up as an extra entry.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

TEST(Storage, AWriteThatDoesNotCompleteFailsAndKeepsTheOldFile) {
    struct Case {
        const char* what;
        size_t room;       // bytes the disk takes
        bool folderThere;  // a folder stands where the file goes
    };
    for (const Case& c : {Case{"a full disk", 0, false}, Case{"a disk that fills", 3, false},
                          Case{"a folder in the file's place", 1000, true}}) {
        SCOPED_TRACE(c.what);
        fs::path dir = quorvel::testing::freshTestFolder("quorvel-storage");
        fs::path file = dir / "kept.json";
        if (c.folderThere)
            fs::create_directories(file);
        else
            ASSERT_TRUE(storage::replaceFile(file.string(), "old").ok);
        // Refilled for each case but shared by both writes below. With 3 bytes of room, an 8-byte
        // request for "new text" is granted min(8, 3) = 3 and leaves 0, so the second write meets
        // a full disk. The folder case has 1000, so space cannot be what fails it.
        size_t room = c.room;
        storage::WriteOptions options;
        options.room = [&room](size_t n) {
            size_t fits = std::min(n, room);
            room -= fits;
            return fits;
        };
        for (bool add : {false, true}) {
            // The folder stands at kept.json and would not block other.json, so adding is no
            // failure case here.
            if (add && c.folderThere) continue;
            storage::Written w =
                add ? storage::addFile(dir.string(), "other.json", "new text", options)
                    : storage::replaceFile(file.string(), "new text", options);
            EXPECT_FALSE(w.ok);
            EXPECT_TRUE(w.path.empty());
            // rfind from position 0 matches only at the start: the message must open with the full
            // path of the target, not of a temporary.
            EXPECT_EQ(w.error.rfind((add ? dir / "other.json" : file).string() + ": ", 0), 0u)
                << w.error;
        }
        if (!c.folderThere) {
            EXPECT_EQ(bytesOf(file), "old");
        }
        // Holds for the folder case too, since the listing counts the folder kept.json itself.
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"kept.json"}) << "nothing half written";
    }
}

TEST(Storage, RenamingWithoutReplacingNeverTakesAName) {
    fs::path dir = quorvel::testing::freshTestFolder("quorvel-storage");
    std::ofstream(dir / "a") << "a";
    std::ofstream(dir / "b") << "b";
    storage::Written w =
        storage::renameWithoutReplacing((dir / "a").string(), (dir / "b").string());
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.nameTaken);
    EXPECT_EQ(bytesOf(dir / "a"), "a");
    EXPECT_EQ(bytesOf(dir / "b"), "b");
    w = storage::renameWithoutReplacing((dir / "a").string(), (dir / "c").string());
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.path, (dir / "c").string());
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"b", "c"}));
    // A missing source is also a failure, but must not be reported as a taken name, so a caller
    // can tell the two apart.
    w = storage::renameWithoutReplacing((dir / "gone").string(), (dir / "d").string());
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.nameTaken);
}

TEST(Storage, OnlyTemporariesOfWritersThatAreGoneAreRemoved) {
    fs::path dir = quorvel::testing::freshTestFolder("quorvel-storage");
    // This process is alive, yet the row using its id without a "-number" ending still expects
    // removal.
    const std::string me = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool goesForAll;   // removed when the whole folder is cleaned
        bool goesForFile;  // removed when only "settings.json"'s are
    };
    // No process has an id above the kernel's largest; pid 1 always runs.
    const Case cases[] = {
        {".settings.json.tmp999999999-4", true, true},
        {"settings.json.tmp999999999", true, true},
        {"settings.json.tmp" + me, true, true},
        {".settings.json.tmp1-0", false, false},
        {".other.px.tmp999999999-0", true, false},
        {"settings.json.tmpx", false, false},
        {"settings.json", false, false},
        {"notes.tmp", false, false},
    };
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "whole folder" : "one file's");
        // Written anew in each pass, because the pass before removed some. Each stream is a
        // temporary that closes at the end of its statement, so the files are complete before the
        // cleaning starts.
        for (const Case& c : cases)
            std::ofstream(dir / c.name) << "x";
        storage::removeStaleTemporaries(dir.string(), all ? "" : "settings.json");
        for (const Case& c : cases)
            EXPECT_EQ(fs::exists(dir / c.name), !(all ? c.goesForAll : c.goesForFile)) << c.name;
    }
    // Asks about a path whose parents do not exist either; the answer must still be above zero.
    EXPECT_GT(storage::freeBytes((dir / "not/yet/made").string()), 0u);
}

}  // namespace
