// Storage in a browser: the game's files live in memory and the page keeps the data folder in
// the browser's storage. A write is a temporary file beside its target, then a rename, as on
// the desktop; a durable one also asks the page to store the folder soon. The page runs one
// thread and no other program shares its files, so "no other file has this name" is checked
// and then taken with nothing in between.

#include "engine/core/Storage.h"

#include "engine/core/StoragePlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace quorvel::storage {

namespace fs = std::filesystem;

namespace {

// clang-format off
EM_JS(void, webStoreSoon, (), {
    if (Module.quorvelPersist) Module.quorvelPersist();
});

// What the browser last said it would still keep (web/pre.js asks it).
EM_JS(double, webRoomLeft, (), {
    return Module.quorvelRoomLeft || 0;
});
// clang-format on

bool taken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

namespace platform {

// The page is the only writer: its temporaries all carry 1.
long processId() {
    return 1;
}

// No other program shares the page's files: a temporary nobody here is writing is left over.
bool processGone(long) {
    return true;
}

int writeNewFile(const std::string& path, std::string_view bytes, const WriteOptions& options) {
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) return errno;
    size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        size_t want = std::min<size_t>(bytes.size() - done, 1 << 20);
        size_t room = options.room ? options.room(want) : want;
        size_t n = std::fwrite(bytes.data() + done, 1, std::min(room, want), f);
        done += n;
        if (n < want) {
            err = ENOSPC;
            break;
        }
    }
    if (std::fclose(f) != 0 && !err) err = errno;
    return err;
}

int renameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void placed(const std::string&, const WriteOptions& options) {
    if (options.durable) webStoreSoon();
}

Written placeUnderFreeName(const std::string& tmp, bool& tmpGone, const std::string& folderName,
                           const std::string& fileName, std::string_view,
                           const WriteOptions& options) {
    fs::path folder(folderName);
    const std::string wanted = (folder / fileName).string();
    for (int n = 0; n <= kMaxNumber; ++n) {
        std::string target = (folder / numberedName(fileName, n)).string();
        if (taken(target)) continue;
        if (std::rename(tmp.c_str(), target.c_str()) != 0)
            return failed(wanted, writeReason(errno));
        tmpGone = true;
        placed(folderName, options);
        return {true, target, ""};
    }
    return failed(wanted, "every name for this file is taken");
}

}  // namespace platform

Written renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (taken(to)) {
        Written w = failed(to, "a file already has that name");
        w.nameTaken = true;
        return w;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return failed(from, std::string("cannot rename it (") + std::strerror(errno) + ")");
    webStoreSoon();
    return {true, to, ""};
}

// The browser's last estimate: it answers only later, so the page asks it now and then.
uint64_t freeBytes(const std::string&) {
    double left = webRoomLeft();
    return left > 0 ? uint64_t(left) : 0;
}

}  // namespace quorvel::storage
