#include "engine/resources/PictureCache.h"

#include "engine/core/Storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace quorvel {

namespace {

// Bumped whenever what a picture is prepared into changes (the shrink, the measuring).
constexpr char kMagic[8] = {'Q', 'V', 'P', 'I', 'C', 0, 0, 2};

// Written and read as raw bytes, so the order and width of the fields are the file format. A
// change here needs a new kMagic, or old files would be read under the new layout.
struct Header {
    char magic[8];
    uint32_t width;
    uint32_t height;
    uint64_t sourceBytes;
    int64_t sourceChanged;
    uint64_t payloadBytes;
    float x0, y0, x1, y1;
    uint32_t opaque;
    uint32_t check;  // over everything above, so a damaged header is never believed
};
// The fields add up to exactly 64 bytes, which leaves no padding whose stray contents could enter
// the checksum.
static_assert(sizeof(Header) == 64);

// The pixels as runs: a word whose top bit is set repeats the next pixel (low bits) times;
// one without it is followed by that many pixels as they are. The art is mostly flat colour
// and clear space, so this is a fraction of the raw size and decodes at memory speed.
constexpr uint32_t kRepeat = 0x80000000u;
// A repeat costs two words, so a pair of equal pixels gains nothing from one and would only break
// up a literal.
constexpr size_t kShortestRepeat = 3;

// Walks the pixels in row order, ignoring row padding, and measures the run at each position. Runs
// of three or more become a repeat; shorter ones join the open literal. For A A A A B C C the
// output is kRepeat|4, A, 3, B, C, C: six words for seven pixels.
std::vector<uint32_t> encodeRuns(SDL_Surface* s) {
    const size_t w = size_t(s->w), n = w * size_t(s->h);
    auto px = [&](size_t i) {
        const auto* row = static_cast<const char*>(s->pixels) + (i / w) * size_t(s->pitch);
        uint32_t v;
        std::memcpy(&v, row + (i % w) * 4, 4);
        return v;
    };
    std::vector<uint32_t> out;
    out.reserve(n / 4 + 16);
    size_t i = 0, literalAt = 0, literalToken = 0;
    bool inLiteral = false;
    while (i < n) {
        const uint32_t v = px(i);
        size_t r = 1;
        // The count stops at kRepeat - 1 so that it never spills into the top bit; a longer run
        // carries on in the next token.
        while (i + r < n && r < kRepeat - 1 && px(i + r) == v)
            ++r;
        if (r >= kShortestRepeat) {
            inLiteral = false;
            out.push_back(kRepeat | uint32_t(r));
            out.push_back(v);
            i += r;
            continue;
        }
        if (!inLiteral || i - literalAt >= kRepeat - 1) {
            inLiteral = true;
            // The token's index is kept instead of a pointer, because later push_backs may move
            // the buffer.
            literalAt = i;
            literalToken = out.size();
            out.push_back(0);
        }
        for (size_t k = 0; k < r; ++k)
            out.push_back(v);
        i += r;
        // The length is rewritten after every addition, so it is already right whenever the
        // literal ends.
        out[literalToken] = uint32_t(i - literalAt);
    }
    return out;
}

// False when the runs do not make exactly `n` pixels.
bool decodeRuns(const std::vector<uint32_t>& in, uint32_t* to, size_t n) {
    size_t at = 0, o = 0;
    while (at < in.size()) {
        const uint32_t token = in[at++];
        const size_t count = token & ~kRepeat;
        // o never passes n, so n - o cannot wrap, and no run can write beyond the target. A zero
        // count is refused because the encoder never makes one.
        if (count == 0 || count > n - o) return false;
        if (token & kRepeat) {
            if (at >= in.size()) return false;
            std::fill_n(to + o, count, in[at++]);
        } else {
            if (count > in.size() - at) return false;
            std::memcpy(to + o, &in[at], count * 4);
            at += count;
        }
        o += count;
    }
    return o == n;
}

// Mixes in one byte at a time and stops before the check field, so the result is the same whether
// or not that field is filled in yet.
uint32_t checksum(const Header& h) {
    const auto* p = reinterpret_cast<const uint8_t*>(&h);
    uint32_t v = 2166136261u;
    for (size_t i = 0; i < offsetof(Header, check); ++i)
        v = (v ^ p[i]) * 16777619u;
    return v;
}

// read may return fewer bytes than asked or be interrupted by a signal, so it loops until all n
// have arrived. End of file before that counts as failure.
bool fullRead(int fd, void* to, size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

// NaN fails both comparisons, so it is rejected along with values out of range.
bool inUnit(float v) {
    return v >= 0 && v <= 1;
}

// Opens `file` and reads a header that matches what the caller expects; -1 otherwise.
int openChecked(const std::string& file, const PictureCache::Stamp& stamp, int w, int h,
                PictureCache::Facts& facts, uint64_t& payload) {
    if (w <= 0 || h <= 0) return -1;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    Header hd{};
    // At worst every pixel is a literal of its own: a word for it and one for its token.
    const uint64_t most = uint64_t(w) * uint64_t(h) * 8;
    // The order matters: the size is tested before the header is read, and magic and checksum
    // before the fields are compared. Bounding payloadBytes and matching it to the file's length
    // keeps the caller from allocating for a size the file does not have.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              uint64_t(st.st_size) >= sizeof(Header) && fullRead(fd, &hd, sizeof hd) &&
              std::memcmp(hd.magic, kMagic, 8) == 0 && hd.check == checksum(hd) &&
              hd.width == uint32_t(w) && hd.height == uint32_t(h) &&
              hd.sourceBytes == stamp.bytes && hd.sourceChanged == stamp.changed &&
              hd.payloadBytes % 4 == 0 && hd.payloadBytes <= most &&
              uint64_t(st.st_size) == sizeof(Header) + hd.payloadBytes && inUnit(hd.x0) &&
              inUnit(hd.x1) && inUnit(hd.y0) && inUnit(hd.y1) && hd.x0 <= hd.x1 && hd.y0 <= hd.y1 &&
              hd.opaque <= 1;
    if (!ok) {
        ::close(fd);
        return -1;
    }
    facts.bounds = {hd.x0, hd.y0, hd.x1, hd.y1};
    facts.opaque = hd.opaque == 1;
    payload = hd.payloadBytes;
    return fd;
}

constexpr std::string_view kCopySuffix = ".px";

}  // namespace

PictureCache::PictureCache(std::string folder, Limits limits) : folder_(std::move(folder)) {
    if (on()) {
        state_ = std::make_shared<State>();
        state_->limits = limits;
    }
}

void PictureCache::scan() const {
    namespace fs = std::filesystem;
    struct Copy {
        fs::path path;
        uint64_t bytes;
        fs::file_time_type written;
    };
    std::vector<Copy> copies;
    uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec)) continue;
        const std::string name = it->path().filename().string();
        if (storage::isTemporaryName(name)) {
            if (storage::isStaleTemporary(it->path().string())) fs::remove(it->path(), fec);
            continue;
        }
        if (!name.ends_with(kCopySuffix)) continue;
        Copy c{it->path(), it->file_size(fec), it->last_write_time(fec)};
        if (fec) continue;
        total += c.bytes;
        copies.push_back(std::move(c));
    }
    // Nearly full (copies of sizes no longer drawn, a smaller limit): the oldest go until half
    // the room is free, so this run can keep what it makes.
    const uint64_t most = state_->limits.mostBytes;
    if (total > most / 4 * 3) {
        std::sort(copies.begin(), copies.end(),
                  [](const Copy& a, const Copy& b) { return a.written < b.written; });
        const uint64_t target = most / 2;
        for (const Copy& c : copies) {
            if (total <= target) break;
            std::error_code rec;
            if (fs::remove(c.path, rec)) total -= c.bytes;
        }
    }
    state_->held = total;
}

bool PictureCache::stampOf(const std::string& file, Stamp& out) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.bytes = uint64_t(st.st_size);
    // Seconds and nanoseconds become one number, so 5 s and 20 ns give 5000000020 and two edits
    // within the same second can still differ.
    out.changed = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::string PictureCache::fileFor(const std::string& path, int w, int h) const {
    if (!on()) return "";
    return folder_ + "/" + path + "." + std::to_string(w) + "x" + std::to_string(h) + ".px";
}

bool PictureCache::readFacts(const std::string& file, const Stamp& stamp, int w, int h,
                             Facts& out) const {
    if (!on() || file.empty()) return false;
    Facts f;
    uint64_t payload = 0;
    int fd = openChecked(file, stamp, w, h, f, payload);
    if (fd < 0) return false;
    ::close(fd);
    // Assigned only on success, so a miss leaves the caller's facts untouched.
    out = f;
    return true;
}

SDL_Surface* PictureCache::read(const std::string& file, const Stamp& stamp, int w, int h,
                                Facts& out) const {
    if (!on() || file.empty()) return nullptr;
    Facts f;
    uint64_t payload = 0;
    int fd = openChecked(file, stamp, w, h, f, payload);
    if (fd < 0) return nullptr;
    // openChecked has made sure the payload is a multiple of four, so no bytes are lost in the
    // division.
    std::vector<uint32_t> runs(payload / 4);
    bool ok = fullRead(fd, runs.data(), payload);
    ::close(fd);
    SDL_Surface* s =
        ok ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    // decodeRuns fills one unbroken block, so the surface's rows must lie back to back without
    // padding.
    if (!s || size_t(s->pitch) != size_t(w) * 4 ||
        !decodeRuns(runs, static_cast<uint32_t*>(s->pixels), size_t(w) * size_t(h))) {
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    out = f;
    return s;
}

bool PictureCache::write(const std::string& file, const Stamp& stamp, SDL_Surface* pixels,
                         const Facts& facts) const {
    if (!on() || file.empty() || !pixels || pixels->format->format != SDL_PIXELFORMAT_RGBA32 ||
        pixels->w <= 0 || pixels->h <= 0)
        return false;
    std::call_once(state_->scanned, [this] { scan(); });
    const std::vector<uint32_t> runs = encodeRuns(pixels);
    Header hd{};
    std::memcpy(hd.magic, kMagic, 8);
    hd.width = uint32_t(pixels->w);
    hd.height = uint32_t(pixels->h);
    hd.sourceBytes = stamp.bytes;
    hd.sourceChanged = stamp.changed;
    hd.x0 = facts.bounds.x0;
    hd.y0 = facts.bounds.y0;
    hd.x1 = facts.bounds.x1;
    hd.y1 = facts.bounds.y1;
    hd.opaque = facts.opaque ? 1 : 0;
    hd.payloadBytes = runs.size() * 4;
    hd.check = checksum(hd);
    std::string bytes(sizeof hd + runs.size() * 4, '\0');
    std::memcpy(bytes.data(), &hd, sizeof hd);
    std::memcpy(bytes.data() + sizeof hd, runs.data(), runs.size() * 4);

    // The copy a new one replaces gives its room back once the new one is in place.
    namespace fs = std::filesystem;
    std::error_code ec;
    const uint64_t replaced = fs::is_regular_file(file, ec) ? fs::file_size(file, ec) : 0;
    const uint64_t size = bytes.size();
    const Limits& limits = state_->limits;
    uint64_t held = state_->held.load();
    do {
        if (held + size > limits.mostBytes + (ec ? 0 : replaced)) return false;
    } while (!state_->held.compare_exchange_weak(held, held + size));
    auto giveBack = [&](uint64_t n) {
        uint64_t h = state_->held.load();
        while (!state_->held.compare_exchange_weak(h, h >= n ? h - n : 0)) {
        }
    };
    // Speed is never worth the room the settings and the album need.
    if (storage::freeBytes(fs::path(file).parent_path().string()) < size + limits.keepFree) {
        giveBack(size);
        return false;
    }
    // Several threads (and programs) may make the same picture at once: each writes its own
    // temporary file, and whichever rename comes last wins with a whole copy. A copy can be
    // made again, so it does not wait for the disk.
    storage::WriteOptions options;
    options.durable = false;
    if (!storage::replaceFile(file, bytes, options).ok) {
        giveBack(size);
        return false;
    }
    if (!ec) giveBack(replaced);
    return true;
}

}  // namespace quorvel
