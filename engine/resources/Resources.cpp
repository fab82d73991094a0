#include "engine/resources/Resources.h"

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"
#include "engine/resources/SpritePixels.h"
#include "engine/resources/SvgCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace quorvel {

namespace {
// The folder of the running program, "" when it cannot be told.
std::filesystem::path programFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}
}  // namespace

std::vector<std::string> Resources::defaultRoots() {
    std::vector<std::string> roots;
    if (const char* env = std::getenv("QUORVEL_RESOURCES"); env && *env) roots.push_back(env);
    for (std::string& r : installedRoots())
        roots.push_back(std::move(r));
    return roots;
}

std::vector<std::string> Resources::installedRoots() {
    namespace fs = std::filesystem;
    // The game's data sits in share/quorvel beside the program: PREFIX/bin/quorvel reads
    // PREFIX/share/quorvel, and a build folder holds links named the same way. Then the XDG
    // data folders, for a program started from elsewhere.
    std::vector<fs::path> shares;
    if (fs::path dir = programFolder(); !dir.empty()) {
        shares.push_back(dir / "share" / "quorvel");
        shares.push_back(dir.parent_path() / "share" / "quorvel");
    }
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    std::string dirs = xdg && *xdg ? xdg : "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string d = dirs.substr(start, end - start);
        if (!d.empty() && d[0] == '/') shares.push_back(fs::path(d) / "quorvel");
        start = end + 1;
    }
    for (const fs::path& share : shares) {
        std::error_code ec;
        if (!fs::is_directory(share / "resources", ec)) continue;
        // One copy of the game, never a mix of two.
        return {(share / "resources").string(), (share / "generated").string()};
    }
    return {};
}

Resources::Resources(std::vector<std::string> roots) : roots_(std::move(roots)) {
    std::vector<std::string> fixed = installedRoots();
    for (const std::string& r : roots_)
        index_.push_back(std::find(fixed.begin(), fixed.end(), r) != fixed.end()
                             ? std::make_unique<FolderIndex>(r)
                             : nullptr);
}

std::string Resources::findFile(const std::string& relPath) const {
    // Paths come from data files: keep them inside the roots.
    if (relPath.empty() || relPath[0] == '/' || relPath.find("..") != std::string::npos) return "";
    for (size_t i = 0; i < roots_.size(); ++i) {
        std::string full = roots_[i] + "/" + relPath;
        std::error_code ec;
        if (index_[i] ? index_[i]->holdsFile(relPath) : std::filesystem::is_regular_file(full, ec))
            return full;
    }
    return "";
}

bool Resources::readText(const std::string& relPath, std::string& out, DataError& err,
                         FileKind kind) const {
    std::string full = findFile(relPath);
    if (full.empty()) {
        err = {relPath, "", "file not found in the resources", DataError::Kind::MissingFile};
        return false;
    }
    if (readDataFile(full, kind, out, err)) return true;
    err.file = relPath;
    return false;
}

bool Resources::spriteExists(const std::string& path) const {
    return !findFile(path + ".png").empty() || !findFile(path + ".svg").empty();
}

namespace {
// The width and height attributes of the root element, in pixels.
bool svgSize(const std::string& text, float& w, float& h) {
    size_t start = text.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = text.find('>', start);
    std::string tag = text.substr(start, end - start);
    auto attr = [&](const char* name, float& out) {
        std::string key = std::string(" ") + name + "=";
        size_t p = tag.find(key);
        if (p == std::string::npos) return false;
        p += key.size();
        if (p >= tag.size()) return false;
        char q = tag[p];
        if (q != '"' && q != '\'') return false;
        out = std::strtof(tag.c_str() + p + 1, nullptr);
        return out > 0;
    };
    return attr("width", w) && attr("height", h);
}

// Magenta and black squares: plainly not the game's art.
SDL_Surface* checkerSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const int cell = std::max(4, std::min(w, h) / 8);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = ((x / cell + y / cell) % 2) ? SDL_MapRGBA(s->format, 255, 0, 255, 255)
                                                 : SDL_MapRGBA(s->format, 0, 0, 0, 255);
    }
    return s;
}

// No picture of the game is near this; a file that claims more would take gigabytes.
constexpr float kMaxPicturePixels = 8192;

// Width and height from a PNG header, when the file has at least that much.
bool pngSize(const std::string& file, float& w, float& h) {
    char bytes[24];
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    const bool got = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
    std::fclose(f);
    if (!got || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    w = float(be32(16));
    h = float(be32(20));
    return w > 0 && h > 0;
}

bool sizeWithinBounds(float w, float h) {
    return w > 0 && h > 0 && w <= kMaxPicturePixels && h <= kMaxPicturePixels;
}

std::string tooLarge(const std::string& file, float w, float h) {
    char size[64];
    std::snprintf(size, sizeof size, "%g x %g", double(w), double(h));
    return file + ": " + size + " pixels is too large a picture";
}

// Pictures drawn at nearly their own size are not worth resampling.
constexpr float kShrinkBelow = 0.9f;

// A picture's copy in the picture cache: read instead of decoding, written once decoded.
struct Prepared {
    PictureCache cache;
    std::string file;
    PictureCache::Stamp stamp;
    int w = 0, h = 0;

    bool read(Sprite::Decoded& d) const {
        if (file.empty()) return false;
        PictureCache::Facts f;
        d.pixels = cache.read(file, stamp, w, h, f);
        d.bounds = f.bounds;
        d.opaque = f.opaque;
        return d.pixels != nullptr;
    }
    void write(const Sprite::Decoded& d) const {
        if (!file.empty() && d.pixels && d.pixels->w == w && d.pixels->h == h)
            cache.write(file, stamp, d.pixels, {d.bounds, d.opaque});
    }
};

SDL_Surface* toRGBA(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

Prepared prepared(const PictureCache& cache, const std::string& source, const std::string& path,
                  int w, int h) {
    Prepared p;
    if (!cache.on() || !PictureCache::stampOf(source, p.stamp)) return p;
    p.cache = cache;
    p.file = cache.fileFor(path, w, h);
    p.w = w;
    p.h = h;
    return p;
}

SpritePtr makeSprite(const std::string& path, Sprite::Decoder decode, float w, float h,
                     const Prepared& kept, bool decodeNow) {
    auto sp = std::make_shared<Sprite>(path, std::move(decode), w, h, decodeNow);
    if (decodeNow) return sp->holdsPixels() ? sp : nullptr;
    // Runs that never draw learn what they measure from the cached header alone.
    if (!kept.file.empty())
        sp->setFactsReader([kept](Sprite::Bounds& b, bool& opaque) {
            PictureCache::Facts f;
            if (!kept.cache.readFacts(kept.file, kept.stamp, kept.w, kept.h, f)) return false;
            b = f.bounds;
            opaque = f.opaque;
            return true;
        });
    return sp;
}
// A picture made from its file (not yet kept by the resources), with where its prepared copy
// goes (none for a picture that reads as fast from its own file).
struct Loaded {
    SpritePtr sprite;
    Prepared kept;
};

Loaded loadPicture(const Resources& r, const std::string& path, bool decodeNow) {
    Loaded out;
    SpritePtr& result = out.sprite;
    std::string png = r.findFile(path + ".png");
    std::string svg = png.empty() ? r.findFile(path + ".svg") : "";
    if (!png.empty()) {
        DataError why;
        float w = 0, h = 0;
        if (!checkDataFile(png, FileKind::Picture, why)) {
            log::error(why.str());
        } else if (!pngSize(png, w, h)) {
            log::error(png + ": cannot decode the picture (not a PNG file)");
        } else if (!sizeWithinBounds(w, h)) {
            log::error(tooLarge(png, w, h));
        } else {
            // Decoded at the size it is drawn at; measured at its own size first.
            float scale = r.rasterScale();
            int pw = int(w), ph = int(h);
            if (scale < kShrinkBelow) {
                pw = std::max(1, int(std::lround(w * scale)));
                ph = std::max(1, int(std::lround(h * scale)));
            }
            // Only a resampled picture is worth a copy: one at its own size reads as fast
            // from its PNG, which is smaller on the disk.
            out.kept =
                scale < kShrinkBelow ? prepared(r.pictureCache(), png, path, pw, ph) : Prepared();
            Sprite::Decoder decode = [png, scale, w, h, kept = out.kept]() {
                Sprite::Decoded d;
                if (kept.read(d)) return d;
                SDL_Surface* s = toRGBA(IMG_Load(png.c_str()));
                if (!s) {
                    log::error(png + ": cannot decode the picture (" + IMG_GetError() +
                               "); drawing a placeholder");
                    d.pixels = checkerSurface(std::max(1, int(w)), std::max(1, int(h)));
                    d.placeholder = true;
                    return d;
                }
                measurePixels(s, d.bounds, d.opaque);
                if (scale < kShrinkBelow) {
                    if (SDL_Surface* small = shrinkPixels(s, scale)) {
                        SDL_FreeSurface(s);
                        s = small;
                    }
                }
                d.pixels = s;
                kept.write(d);
                return d;
            };
            result = makeSprite(path, std::move(decode), w, h, out.kept, decodeNow);
        }
    } else if (!svg.empty()) {
        std::string text;
        DataError why;
        float w = 0, h = 0;
        if (!r.readText(path + ".svg", text, why, FileKind::Picture)) {
            log::error(svg + ": " + why.message);
        } else if (!svgSize(text, w, h)) {
            log::error(svg + ": the svg element needs width and height in pixels");
        } else if (!sizeWithinBounds(w * r.rasterScale(), h * r.rasterScale())) {
            log::error(tooLarge(svg, w, h));
        } else if (SvgFault fault = findSvgFault(text)) {
            // Never handed to the rasteriser: some of these make it read out of bounds.
            if (r.firstReport(svg))
                log::error(svg + ":" + std::to_string(fault.line) + ": " + fault.reason +
                           "; drawing a placeholder");
        } else {
            int pw = std::max(1, int(std::lround(w * r.rasterScale())));
            int ph = std::max(1, int(std::lround(h * r.rasterScale())));
            out.kept = prepared(r.pictureCache(), svg, path, pw, ph);
            Sprite::Decoder raster = [text = std::move(text), svg, pw, ph, kept = out.kept]() {
                Sprite::Decoded d;
                if (kept.read(d)) return d;
                SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
                d.pixels = toRGBA(IMG_LoadSizedSVG_RW(rw, pw, ph));
                SDL_RWclose(rw);
                // A picture with no pixels at all is as broken as one that did not decode.
                if (d.pixels && (d.pixels->w <= 0 || d.pixels->h <= 0 || !d.pixels->pixels)) {
                    SDL_FreeSurface(d.pixels);
                    d.pixels = nullptr;
                }
                if (!d.pixels) {
                    log::error(svg + ": cannot rasterise the picture (" + IMG_GetError() +
                               "); drawing a placeholder");
                    d.pixels = checkerSurface(pw, ph);
                    d.placeholder = true;
                }
                if (d.pixels) measurePixels(d.pixels, d.bounds, d.opaque);
                if (!d.placeholder) kept.write(d);
                return d;
            };
            result = makeSprite(path, std::move(raster), w, h, out.kept, decodeNow);
        }
    }
    return out;
}
}  // namespace

Resources::LoadingMark::~LoadingMark() {
    {
        std::lock_guard<std::mutex> lock(r.mutex_);
        r.loading_.erase(path);
    }
    r.loaded_.notify_all();
}

SpritePtr Resources::sprite(const std::string& path) {
    {
        // A picture another thread is making now is waited for, not made twice.
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            auto it = sprites_.find(path);
            if (it != sprites_.end()) return it->second;
            if (!loading_.count(path)) break;
            loaded_.wait(lock);
        }
        loading_.insert(path);
    }
    LoadingMark done{*this, path};
    SpritePtr result = loadPicture(*this, path, rasterOnLoad_).sprite;
    if (result) {
        // Optional sidecar: pivot and pixels per unit.
        std::string sidecar;
        if (DataError ignored; readText(path + ".sprite.json", sidecar, ignored)) {
            DataError err;
            auto j = parseJson(sidecar, path + ".sprite.json", err);
            JsonReader r(path + ".sprite.json");
            if (j && r.expectObject(*j, "") && r.onlyKeys(*j, "", {"pixelsPerUnit", "pivot"})) {
                float ppu = float(r.number(*j, "", "pixelsPerUnit", 100));
                auto pv = r.numbers(*j, "", "pivot", 2, 2, {0.5, 0.5});
                if (r.ok() && ppu > 0) {
                    result->pixelsPerUnit = ppu;
                    result->pivot = {float(pv[0]), float(pv[1])};
                } else if (!r.ok()) {
                    log::error(r.error().str());
                }
            } else {
                log::error(j ? r.error().str() : err.str());
            }
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    sprites_[path] = result;
    return result;
}

bool Resources::prepareOnDisk(const std::string& path) {
    if (!pictureCache_.on()) return false;
    {
        // One loaded or being loaded now has its copy made by that load.
        std::lock_guard<std::mutex> lock(mutex_);
        if (sprites_.count(path) || loading_.count(path)) return false;
        loading_.insert(path);
    }
    LoadingMark done{*this, path};
    Loaded made = loadPicture(*this, path, false);
    const Prepared& kept = made.kept;
    if (!made.sprite || kept.file.empty()) return false;
    PictureCache::Facts facts;
    if (kept.cache.readFacts(kept.file, kept.stamp, kept.w, kept.h, facts)) return false;
    // Decoding writes the copy; the pixels go with the sprite.
    return made.sprite->pixelsForUpload() != nullptr && !made.sprite->placeholder;
}

SpritePtr Resources::spriteOrPlaceholder(const std::string& path) {
    if (SpritePtr s = sprite(path)) return s;
    std::lock_guard<std::mutex> lock(mutex_);
    SpritePtr& p = placeholders_[path];
    if (!p) {
        // The size the picture would have had when its header says; one world unit otherwise.
        float w = 100, h = 100;
        std::string png = findFile(path + ".png");
        if (png.empty() || !pngSize(png, w, h) || !sizeWithinBounds(w, h)) w = h = 100;
        // A broken file was reported by sprite() with its reason.
        if (png.empty() && findFile(path + ".svg").empty())
            log::error(path + ": no such picture (.png or .svg); drawing a placeholder");
        p = std::make_shared<Sprite>(path, checkerSurface(int(w), int(h)), w, h);
        p->placeholder = true;
    }
    return p;
}

SpritePtr Resources::spriteOrLog(const std::string& path) {
    SpritePtr s = sprite(path);
    // A broken file was reported by sprite() with its reason.
    const bool missing = !s && !spriteExists(path);
    std::lock_guard<std::mutex> lock(mutex_);
    if (missing && reported_.insert(path).second)
        log::error(path + ": no such picture (.png or .svg); the object shows none");
    return s;
}

bool Resources::firstReport(const std::string& what) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reportedFiles_.insert(what).second;
}

void Resources::forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sprites_.find(path);
    if (it != sprites_.end() && it->second && it->second.use_count() == 1) sprites_.erase(it);
}

size_t Resources::releaseUnused() {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // A cached miss (null) costs nothing to keep; a sprite only the cache holds goes.
        if (it->second && it->second.use_count() == 1) {
            it = sprites_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

void Resources::filesArrived() {
    for (auto& index : index_)
        if (index) index->forget();
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(sprites_, [](const auto& entry) { return !entry.second; });
    // A placeholder drawn for a missing picture stays with whoever holds it; the next to ask
    // gets the picture.
    std::erase_if(placeholders_, [this](const auto& entry) { return spriteExists(entry.first); });
}

void Resources::clearCache() {
    std::lock_guard<std::mutex> lock(mutex_);
    sprites_.clear();
    placeholders_.clear();
    json_.clear();
}

std::shared_ptr<const Json> Resources::json(const std::string& relPath, DataError& err) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = json_.find(relPath);
        if (it != json_.end()) return it->second;
    }
    std::string text;
    if (!readText(relPath, text, err)) return nullptr;
    auto j = parseJson(text, relPath, err);
    if (!j) return nullptr;
    auto p = std::make_shared<const Json>(std::move(*j));
    std::lock_guard<std::mutex> lock(mutex_);
    json_[relPath] = p;
    return p;
}

}  // namespace quorvel
