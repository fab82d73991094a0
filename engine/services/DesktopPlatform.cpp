/*
 * Opens links and files through a helper program and writes gallery pictures through a queued
 * background job. Started openers are kept in a list that onDeliver polls without blocking, so an
 * early failure reaches the log and the caller's callback. Saves go into a queue guarded by a
 * mutex, and one long-lived writer job takes them out in order. The gallery root is looked up on
 * first use and then kept under a second mutex, since the writer job needs it too.
 */
#include "engine/services/DesktopPlatform.h"

#include "engine/core/InlineJobService.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// argv for posix_spawn: pointers into `args`, which must outlive the call.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

// Runs a short helper program and returns what it printed ("" when it could not run).
std::string outputOf(std::vector<std::string> args) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the helper, apart from the copy made on descriptor
    // 1 below, because dup2 clears the flag on its copy.
    if (::pipe2(fds, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = argvOf(args);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    // The parent has closed its own write end by now; otherwise read would never report end of
    // file and the loop would hang.
    if (rc == 0) {
        char buf[512];
        for (;;) {
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n > 0) {
                out.append(buf, size_t(n));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Output counts only after a normal exit with status 0, so partial text from a failed
        // helper is dropped.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    ::close(fds[0]);
    // Strips the line ending, so "/home/u/Bilder\n" becomes a usable path.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

}  // namespace

DesktopPlatform::DesktopPlatform(World* engine, std::string dataDir, Config config)
    : Platform(engine, std::move(dataDir)), config_(std::move(config)) {
    // Without a game there is no job service to borrow, so the platform owns an inline one; jobs_
    // points at whichever applies.
    if (!engine) ownJobs_ = std::make_unique<InlineJobService>();
    jobs_ = engine ? &engine->jobs() : ownJobs_.get();
}

DesktopPlatform::~DesktopPlatform() {
    // Photos asked for are written before the game ends.
    writer_.finish();
    // A writer with an empty queue waits instead of ending, so it still has to be cancelled after
    // its work is finished.
    writer_.cancel();
    // Openers still running finish on their own; the ones already done are collected.
    reap();
}

void DesktopPlatform::reap() {
    auto now = std::chrono::steady_clock::now();
    std::erase_if(children_, [&](Child& c) {
        int status = 0;
        // WNOHANG returns 0 while the program runs, which keeps the entry. Any other result
        // removes it, but only a result equal to the pid carries a status to judge.
        pid_t r = ::waitpid(c.pid, &status, WNOHANG);
        if (r == 0) return false;
        bool failed = r == c.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Age is measured when the program is collected. With the default 5000 ms, exit status 3
        // noticed after 200 ms is logged and calls the callback; noticed after 6 s, it is dropped
        // silently.
        if (failed && now - c.started <= config_.quickFailure) {
            log::error(config_.opener + ": could not open " + c.argument + " (" +
                       (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                          : "signal " + std::to_string(WTERMSIG(status))) +
                       ")");
            if (c.failed) c.failed();
        }
        return true;
    });
}

bool DesktopPlatform::spawnOpener(const std::string& argument, std::function<void()> failed) {
    std::vector<std::string> args{config_.opener, argument};
    std::vector<char*> argv = argvOf(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error code itself instead of setting errno. On this path the
    // callback is discarded uncalled, so false is the caller's only notice.
    if (rc != 0) {
        log::error(config_.opener + ": cannot start it: " + std::strerror(rc));
        return false;
    }
    // True means only that the program started; reap finds out later how it ended, and uses the
    // stored argument for its message.
    children_.push_back({pid, argument, std::chrono::steady_clock::now(), std::move(failed)});
    return true;
}

bool DesktopPlatform::launchURL(const std::string& url) {
    return spawnOpener(url);
}

std::string DesktopPlatform::picturesFolder() {
    const char* home = std::getenv("HOME");
    std::string answer = outputOf({config_.userDirTool, "PICTURES"});
    // The tool answers the home folder itself when no pictures folder is configured.
    bool usable =
        !answer.empty() && answer[0] == '/' &&
        !(home && fs::path(answer).lexically_normal() == fs::path(home).lexically_normal());
    if (usable) return answer;
    // Falls back to Pictures under HOME, then to a Gallery folder in the data folder, or in the
    // temporary cache when there is no data folder.
    if (home && *home) return (fs::path(home) / "Pictures").string();
    std::string base = dataDir().empty() ? temporaryCachePath() : dataDir();
    return (fs::path(base) / "Gallery").string();
}

std::string DesktopPlatform::galleryRoot() {
    // Held during the whole lookup, so a second thread waits for the first answer instead of
    // running the helper again.
    std::lock_guard lock(rootMutex_);
    if (galleryRoot_.empty())
        galleryRoot_ = config_.galleryInDataDir && !dataDir().empty()
                           ? (fs::path(dataDir()) / "Gallery").string()
                           : picturesFolder();
    return galleryRoot_;
}

std::string DesktopPlatform::galleryPath(const std::string& album, const std::string& fileName) {
    return (fs::path(galleryRoot()) / safeName(album) / safeName(fileName)).string();
}

std::string DesktopPlatform::galleryAlbumFolder(const std::string& album) {
    // Joins the album name unchanged, giving the same folder writeNext writes to; galleryPath
    // passes names through safeName first.
    return (fs::path(galleryRoot()) / album).string();
}

GalleryPermission DesktopPlatform::saveToGallery(std::vector<uint8_t> png, const std::string& album,
                                                 const std::string& fileName,
                                                 std::function<void(GallerySaveResult)> finished) {
    {
        // The save is queued before the writer is woken or started, so writeNext finds it.
        std::lock_guard lock(savesMutex_);
        saves_.push_back({std::move(png), album, fileName, std::move(finished)});
    }
    if (writer_.valid())
        writer_.wake();
    else
        writer_ = jobs_->start("gallery writer", [this] { return writeNext(); });
    return GalleryPermission::Granted;
}

JobStep DesktopPlatform::writeNext() {
    SaveJob job;
    {
        std::lock_guard lock(savesMutex_);
        // Waiting keeps the job alive, so the next saveToGallery can wake it instead of starting
        // another.
        if (saves_.empty()) return JobStep::Wait;
        job = std::move(saves_.front());
        saves_.pop_front();
    }
    // The queue lock is already released here, so a slow write doesn't block new saves.
    std::string folder = (fs::path(galleryRoot()) / job.album).string();
    storage::Written f = storage::addFile(
        folder, job.fileName,
        std::string_view(reinterpret_cast<const char*>(job.png.data()), job.png.size()),
        {true, config_.room});
    // The log line is written on the main thread, in order with the answer.
    std::string wanted = (fs::path(folder) / job.fileName).string();
    // Removes a leading path the log line adds again: "/p/A/b.png: disk full" becomes "disk full".
    std::string why =
        f.error.starts_with(wanted + ": ") ? f.error.substr(wanted.size() + 2) : f.error;
    GallerySaveResult r{GalleryPermission::Granted, f.ok, f.path, why};
    // Captures a copy of the result, because the original is moved into the callback below.
    post([r, wanted] {
        if (r.saved)
            log::info("saved to the gallery: " + r.path);
        else
            log::error(wanted + ": cannot save the photo: " + r.error);
    });
    job.finished(std::move(r));
    return JobStep::More;
}

void DesktopPlatform::onDeliver() {
    reap();
    // Without a game's frames to run it, or when each save is answered in its own frame, the
    // writer does what is queued now.
    if (config_.answerSavesInTheirFrame || ownJobs_) writer_.finish();
}

bool DesktopPlatform::startShare(const std::string& path, const std::string& /*subject*/,
                                 const std::string& /*text*/, std::function<void()> failed) {
    // The desktop opener takes only the file; an absolute path never reads as an option.
    std::error_code ec;
    fs::path file = fs::absolute(path, ec);
    // Also refuses folders and missing files, before any program is started.
    if (ec || path.empty() || !fs::is_regular_file(file, ec)) {
        log::warn("nothing to share: " + path);
        return false;
    }
    return spawnOpener(file.string(), std::move(failed));
}

}  // namespace quorvel
