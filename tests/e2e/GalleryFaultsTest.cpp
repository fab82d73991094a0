// The built-in player saves photos into a gallery that cannot take them: a file where the album
// folder should be, a read-only folder and a full disk. The game plays on, says why once per
// photo, never claims a save, and the photo already in the album stays whole.
#include "tests/support/RunQuorvel.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Runs `script` as root in a mount namespace of its own (mounts vanish with it); false when
// this machine does not allow that.
bool mountsAllowed() {
    return std::system(
               "unshare -m sh -c 'd=$(mktemp -d) && mount -t tmpfs -o size=64k tmpfs "
               "\"$d\" && umount \"$d\" && rmdir \"$d\"' >/dev/null 2>&1") == 0;
}

struct Played {
    int status;
    std::string log;
};

// One visit with a saved photo; `prepare` sets the gallery up first, in the same namespace.
Played play(const fs::path& data, const std::string& prepare, const fs::path& copyOut) {
    std::string cmd = "unshare -m sh -c '" + prepare + " && " + QUORVEL_BINARY +
                      " --headless --autoplay --verbose --seed 3 --frames 4200 --data-dir " +
                      data.string() + " 2>&1 >/dev/null; st=$?; cp -a " +
                      (data / "Gallery" / "GlimmoraScreenshots").string() + "/. " +
                      copyOut.string() + "/; exit $st'";
    Played p{-1, ""};
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return p;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f))
        p.log += buf;
    int st = ::pclose(f);
    p.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return p;
}

}  // namespace

TEST(GalleryFaults, AFileInPlaceOfTheAlbumFolderFailsEverySaveAndTheGamePlaysOn) {
    fs::path data = quorvel::testing::freshTestFolder("quorvel-album-file");
    fs::create_directories(data / "Gallery");
    std::ofstream(data / "Gallery" / "GlimmoraScreenshots") << "not a folder";
    auto run = quorvel::testing::runQuorvel(
        "--autoplay --verbose --seed 3 --frames 4200 --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GE(count(run.err, "cannot save the photo"), 1) << run.err;
    EXPECT_EQ(count(run.err, "saved to the gallery"), 0) << run.err;
    EXPECT_EQ(read(data / "Gallery" / "GlimmoraScreenshots"), "not a folder");
    // The visit still ends by leaving for the menu.
    size_t salon = run.err.find("scene: MainGameScene loaded");
    ASSERT_NE(salon, std::string::npos);
    EXPECT_NE(run.err.find("scene: MenuScene loaded", salon), std::string::npos) << run.err;
    fs::remove_all(data);
}

TEST(GalleryFaults, AReadOnlyOrFullAlbumKeepsThePhotoAlreadyThere) {
    if (!mountsAllowed()) GTEST_SKIP() << "no mount namespaces here";
    struct Case {
        const char* what;
        const char* reason;
        std::string afterMount;  // shell run with the album holding the old photo
    };
    const Case cases[] = {
        {"read-only", "Read-only file system", "mount -o remount,ro \"$g\""},
        {"full", "No space left on device",
         "{ dd if=/dev/zero of=\"$g/filler\" bs=4k >/dev/null 2>&1; true; }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path data = quorvel::testing::freshTestFolder(std::string("quorvel-album-") + c.what);
        fs::path out = data / "after";
        fs::create_directories(out);
        fs::create_directories(data / "Gallery");
        const std::string old = "Screenshot_20240131-142501_Quorvel.png";
        std::string photo(3000, 'p');
        std::ofstream(data / old, std::ios::binary) << photo;
        std::string prepare = "g=" + (data / "Gallery").string() +
                              " && mount -t tmpfs -o size=256k tmpfs \"$g\" && mkdir "
                              "\"$g/GlimmoraScreenshots\" && cp " +
                              (data / old).string() + " \"$g/GlimmoraScreenshots/\" && " +
                              c.afterMount;
        Played run = play(data, prepare, out);
        ASSERT_EQ(run.status, 0) << run.log;
        EXPECT_GE(count(run.log, "cannot save the photo"), 1) << run.log;
        EXPECT_GE(count(run.log, c.reason), 1) << run.log;
        EXPECT_EQ(count(run.log, "saved to the gallery"), 0) << run.log;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(out))
            if (e.path().filename() != "filler") left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{old}) << "no half photo, no temporary file";
        EXPECT_EQ(read(out / old), photo);
        fs::remove_all(data);
    }
}
