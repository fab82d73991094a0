// Storage in a browser: the game's files live in memory and the page keeps the data folder in
// the browser's storage. A write is a temporary file beside its target, then a rename, as on
// the desktop; a durable one also asks the page to store the folder soon. The page runs one
// thread and no other program shares its files, so "no other file has this name" is checked
// and then taken with nothing in between.

#include "engine/core/Storage.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace quorvel::storage {

namespace fs = std::filesystem;

namespace {

// The same temporary names as the desktop's: ".NAME.tmpPID-N".
constexpr std::string_view kTmp = ".tmp";
constexpr int kMaxNumber = 9999;

std::set<std::string>& inFlight() {
    static std::set<std::string> names;
    return names;
}

// clang-format off
EM_JS(void, webStoreSoon, (), {
    if (Module.quorvelPersist) Module.quorvelPersist();
});

// What the browser last said it would still keep (web/pre.js asks it).
EM_JS(double, webRoomLeft, (), {
    return Module.quorvelRoomLeft || 0;
});
// clang-format on

class Temporary {
public:
    explicit Temporary(const fs::path& target) {
        static unsigned serial = 0;
        path_ = (target.parent_path() / ("." + target.filename().string() + std::string(kTmp) +
                                         "1-" + std::to_string(serial++)))
                    .string();
        inFlight().insert(path_);
    }
    ~Temporary() {
        if (!kept_) std::remove(path_.c_str());
        inFlight().erase(path_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    const std::string& path() const { return path_; }
    void renamed() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

Written failed(const std::string& path, const std::string& why) {
    return {false, "", path + ": " + why};
}

std::string reason(int err) {
    return std::string("cannot write (") + std::strerror(err) + ")";
}

std::string makeFolder(const fs::path& folder) {
    if (folder.empty()) return "";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (fs::is_directory(folder)) return "";
    return "cannot make the folder " + folder.string() +
           (ec ? " (" + ec.message() + ")" : std::string(" (a file is in its place)"));
}

// Writes the bytes to a new file, as much as `room` lets through; 0 or an errno.
int fill(const std::string& path, std::string_view bytes, const WriteOptions& options) {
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

bool taken(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void stored(const WriteOptions& options) {
    if (options.durable) webStoreSoon();
}

long pidOf(const std::string& name, std::string* of) {
    size_t at = name.rfind(kTmp);
    if (at == std::string::npos || at == 0) return -1;
    std::string rest = name.substr(at + kTmp.size());
    size_t dash = rest.find('-');
    std::string pid = rest.substr(0, dash);
    std::string serial = dash == std::string::npos ? "1" : rest.substr(dash + 1);
    auto digits = [](const std::string& s, size_t most) {
        return !s.empty() && s.size() <= most && s.find_first_not_of("0123456789") == s.npos;
    };
    if (!digits(pid, 9) || !digits(serial, 10)) return -1;
    if (of) *of = name.substr(name[0] == '.' ? 1 : 0, at - (name[0] == '.' ? 1 : 0));
    return std::stol(pid);
}

}  // namespace

std::string numberedName(const std::string& fileName, int n) {
    if (n <= 0) return fileName;
    size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) return fileName + "_" + std::to_string(n);
    return fileName.substr(0, dot) + "_" + std::to_string(n) + fileName.substr(dot);
}

Written replaceFile(const std::string& path, std::string_view bytes, const WriteOptions& options) {
    if (path.empty()) return failed(path, "no file name");
    fs::path target(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) return failed(path, "a folder is in the file's place");
    if (std::string why = makeFolder(target.parent_path()); !why.empty()) return failed(path, why);
    Temporary tmp(target);
    if (int err = fill(tmp.path(), bytes, options)) return failed(path, reason(err));
    if (std::rename(tmp.path().c_str(), path.c_str()) != 0) return failed(path, reason(errno));
    tmp.renamed();
    stored(options);
    return {true, path, ""};
}

Written addFile(const std::string& folderName, const std::string& fileName, std::string_view bytes,
                const WriteOptions& options) {
    fs::path folder(folderName);
    const std::string wanted = (folder / fileName).string();
    if (std::string why = makeFolder(folder); !why.empty()) return failed(wanted, why);
    Temporary tmp(folder / fileName);
    if (int err = fill(tmp.path(), bytes, options)) return failed(wanted, reason(err));
    for (int n = 0; n <= kMaxNumber; ++n) {
        std::string target = (folder / numberedName(fileName, n)).string();
        if (taken(target)) continue;
        if (std::rename(tmp.path().c_str(), target.c_str()) != 0)
            return failed(wanted, reason(errno));
        tmp.renamed();
        stored(options);
        return {true, target, ""};
    }
    return failed(wanted, "every name for this file is taken");
}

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

bool isTemporaryName(const std::string& fileName) {
    return pidOf(fileName, nullptr) >= 0;
}

// No other program shares the page's files: a temporary nobody is writing is left over.
bool isStaleTemporary(const std::string& path) {
    return pidOf(fs::path(path).filename().string(), nullptr) >= 0 && inFlight().count(path) == 0;
}

int removeStaleTemporaries(const std::string& folderName, const std::string& forFile) {
    fs::path folder = folderName.empty() ? fs::path(".") : fs::path(folderName);
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string of;
        bool mine =
            forFile.empty() ? isTemporaryName(name) : pidOf(name, &of) >= 0 && of == forFile;
        if (!mine || !isStaleTemporary(it->path().string())) continue;
        std::error_code rc;
        if (fs::remove(it->path(), rc)) ++removed;
    }
    return removed;
}

// The browser's last estimate: it answers only later, so the page asks it now and then.
uint64_t freeBytes(const std::string&) {
    double left = webRoomLeft();
    return left > 0 ? uint64_t(left) : 0;
}

}  // namespace quorvel::storage
