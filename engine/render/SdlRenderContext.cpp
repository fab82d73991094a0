#include "engine/render/SdlRenderContext.h"

#include <array>
#include <mutex>
#include <optional>

namespace quorvel {

namespace {
// Which context made each sprite texture, so a sprite that dies first tells its context, and a
// context that dies first empties the sprites' slots.
std::mutex gTextureMutex;
std::unordered_map<SDL_Texture*, SdlRenderContext*>& textureOwners() {
    static std::unordered_map<SDL_Texture*, SdlRenderContext*> owners;
    return owners;
}

constexpr float kEps = 0.01f;
// Frames a look must be asked running before it is baked: a tint at once, a drawn size only
// once it has stopped changing.
constexpr uint64_t kTintSettles = 2;
constexpr uint64_t kSizeSettles = 6;
constexpr size_t kLooksPerSprite = 4;
constexpr uint64_t kPruneEvery = 60;
constexpr uint64_t kBakedKept = 120;  // frames a baked look stays undrawn before it goes
constexpr int kWindRows = 8;
constexpr float kWindAmplitude = 0.03f;  // of the picture's width, at its free end
constexpr float kWindHz = 1.5f;

SDL_BlendMode blendFor(Material::Mode mode) {
    return mode == Material::Mode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// The one colour of a small picture whose pixels are all alike (none for a larger one: looking
// costs more than it saves).
std::optional<SDL_Color> soleColor(SDL_Surface* s) {
    constexpr int kMostPixels = 64 * 64;
    if (s->w * s->h > kMostPixels || s->w < 1 || s->h < 1) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    bool alike = true;
    Uint32 first = *static_cast<const Uint32*>(rgba->pixels);
    for (int y = 0; y < rgba->h && alike; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                          y * rgba->pitch);
        for (int x = 0; x < rgba->w && alike; ++x)
            alike = row[x] == first;
    }
    SDL_Color c{};
    SDL_GetRGBA(first, rgba->format, &c.r, &c.g, &c.b, &c.a);
    SDL_FreeSurface(rgba);
    if (!alike) return std::nullopt;
    return c;
}

// Pieces no larger than this, in pixels and texels, are filled right by the software renderer;
// larger triangles may come out with their picture shifted, or read outside it.
constexpr float kLargestPiece = 256;
}  // namespace

bool swapRedAndBlue(const SDL_Surface* from, Uint32 format, void* pixels, int pitch) {
    // SDL converts pixel by pixel through its general blitter (4 ms for a 1280x1920 picture);
    // between these formats it is a swap of two bytes in each word, which the compiler turns
    // into vector code.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || from->format->format != SDL_PIXELFORMAT_RGBA32 ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888))
        return false;
    for (int y = 0; y < from->h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                         y * from->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < from->w; ++x) {
            Uint32 v = in[x];
            out[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
        }
    }
    return true;
}

SDL_FRect landedRect(const SDL_FRect& dst) {
    return {std::trunc(dst.x), std::trunc(dst.y), std::trunc(dst.w), std::trunc(dst.h)};
}

bool snapToTexels(SDL_FRect& dst, int w, int h) {
    if (std::fabs(dst.w - float(w)) >= 1 || std::fabs(dst.h - float(h)) >= 1) return false;
    // Its upper left corner on the pixel SDL puts it on (it drops the fraction), so a picture
    // lands where its scaled copy did and one that covers the screen still does.
    dst = {std::trunc(dst.x), std::trunc(dst.y), float(w), float(h)};
    return true;
}

void cutTriangles(const SDL_Vertex* v, int nv, const int* idx, int ni, int tw, int th, float most,
                  std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    auto tooLarge = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        auto span = [](float p, float q, float r) {
            return std::max({p, q, r}) - std::min({p, q, r});
        };
        return span(a.position.x, b.position.x, c.position.x) > most ||
               span(a.position.y, b.position.y, c.position.y) > most ||
               span(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x) * float(tw) > most ||
               span(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y) * float(th) > most;
    };
    auto mid = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        auto avg = [](Uint8 p, Uint8 q) { return Uint8((int(p) + int(q) + 1) / 2); };
        return SDL_Vertex{
            {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b),
             avg(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
    };
    // At most four levels of pieces (256 for one triangle): a triangle far larger than the
    // screen is cut no further than that.
    constexpr int kDeepest = 4;
    struct Piece {
        std::array<SDL_Vertex, 3> p;
        int depth;
    };
    std::vector<Piece> todo;
    int triangles = idx ? ni / 3 : nv / 3;
    for (int t = 0; t < triangles; ++t) {
        int i0 = idx ? idx[3 * t] : 3 * t, i1 = idx ? idx[3 * t + 1] : 3 * t + 1,
            i2 = idx ? idx[3 * t + 2] : 3 * t + 2;
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) continue;
        todo.push_back({{v[i0], v[i1], v[i2]}, 0});
        while (!todo.empty()) {
            Piece piece = todo.back();
            todo.pop_back();
            const auto& q = piece.p;
            if (piece.depth >= kDeepest || !tooLarge(q[0], q[1], q[2])) {
                for (const SDL_Vertex& x : q) {
                    outIndices.push_back(int(outVertices.size()));
                    outVertices.push_back(x);
                }
                continue;
            }
            SDL_Vertex a = mid(q[0], q[1]), b = mid(q[1], q[2]), c = mid(q[2], q[0]);
            int d = piece.depth + 1;
            todo.push_back({{c, b, q[2]}, d});
            todo.push_back({{a, q[1], b}, d});
            todo.push_back({{a, b, c}, d});
            todo.push_back({{q[0], a, c}, d});
        }
    }
}

SdlRenderContext::SdlRenderContext(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderContext::~SdlRenderContext() {
    for (FillBand& b : fillBands_)
        SDL_DestroyTexture(b.texture);
    std::lock_guard<std::mutex> lock(gTextureMutex);
    for (auto& [sprite, b] : baked_)
        for (Baked& m : b.made)
            SDL_DestroyTexture(m.texture);
    baked_.clear();
    for (auto& [tex, sprite] : spriteTextures_) {
        sprite->texture = {};
        textureOwners().erase(tex);
        SDL_DestroyTexture(tex);
    }
}

void SdlRenderContext::releaseSpriteTexture(void* texture) {
    auto* tex = static_cast<SDL_Texture*>(texture);
    std::lock_guard<std::mutex> lock(gTextureMutex);
    auto it = textureOwners().find(tex);
    if (it == textureOwners().end()) return;  // its context already released it
    SdlRenderContext* ctx = it->second;
    if (auto s = ctx->spriteTextures_.find(tex); s != ctx->spriteTextures_.end())
        ctx->dropBaked(s->second);
    ctx->spriteTextures_.erase(tex);
    ctx->solid_.erase(tex);
    textureOwners().erase(it);
    SDL_DestroyTexture(tex);
}

void SdlRenderContext::begin(const Camera* camera, Affine2 worldToScreen, Vec2 screen, float time) {
    camera_ = camera;
    toScreen_ = worldToScreen;
    screen_ = screen;
    time_ = time;
}

SDL_Texture* SdlRenderContext::texture(const Sprite& sprite) {
    Sprite::TextureSlot& slot = sprite.texture;
    if (slot.texture && slot.renderer == renderer_) return static_cast<SDL_Texture*>(slot.texture);
    if (slot.texture && slot.release) slot.release(slot.texture);
    slot = {};
    SDL_Surface* surface = sprite.pixelsForUpload();
    if (!surface) return nullptr;
    SDL_Texture* tex = nullptr;
    // An opaque picture is kept in the format of the frame it is drawn into, converted on its
    // way into the texture in one pass.
    if (sprite.opaque()) tex = uploadAs(surface, targetFormat());
    // In software the texture is a plain picture in memory: one with see-through pixels goes
    // the same quick way into the format SDL would choose for it.
    if (!tex && software_) tex = uploadAs(surface, SDL_PIXELFORMAT_ARGB8888);
    if (!tex) tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!tex) return nullptr;
    std::optional<SDL_Color> one = soleColor(surface);
    sprite.uploaded();  // the texture has its own copy
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    {
        std::lock_guard<std::mutex> lock(gTextureMutex);
        textureOwners()[tex] = this;
        spriteTextures_[tex] = &sprite;
        if (one) solid_[tex] = *one;
    }
    slot.texture = tex;
    slot.renderer = renderer_;
    slot.release = &SdlRenderContext::releaseSpriteTexture;
    return tex;
}

SDL_Texture* SdlRenderContext::uploadAs(SDL_Surface* surface, Uint32 format) {
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (!tex) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
    if (ok) {
        bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
        ok = swapRedAndBlue(surface, format, pixels, pitch) ||
             SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                               surface->pitch, format, pixels, pitch) == 0;
        if (locked) SDL_UnlockSurface(surface);
        SDL_UnlockTexture(tex);
    }
    if (!ok) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    return tex;
}

void SdlRenderContext::dropBaked(const Sprite* sprite) {
    auto it = baked_.find(sprite);
    if (it == baked_.end()) return;
    for (Baked& m : it->second.made)
        SDL_DestroyTexture(m.texture);
    baked_.erase(it);
}

void SdlRenderContext::beginFrame() {
    ++frame_;
    bakedPixels_ = 0;
    if (frame_ % kPruneEvery == 0) pruneBaked();
}

void SdlRenderContext::pruneBaked() {
    for (auto it = baked_.begin(); it != baked_.end();) {
        Bakes& b = it->second;
        std::erase_if(b.made, [&](const Baked& m) {
            if (frame_ - m.used < kBakedKept) return false;
            SDL_DestroyTexture(m.texture);
            return true;
        });
        std::erase_if(b.asked, [&](const Asked& a) { return frame_ - a.last > 1; });
        it = b.made.empty() && b.asked.empty() ? baked_.erase(it) : std::next(it);
    }
}

SDL_Texture* SdlRenderContext::bakedLook(Bakes& b, const Look& want, uint64_t settle,
                                         const std::function<bool()>& paint, bool opaque) {
    for (Baked& m : b.made)
        if (m.holds == want) {
            m.used = frame_;
            return m.texture;
        }
    auto a = std::find_if(b.asked.begin(), b.asked.end(),
                          [&](const Asked& x) { return x.look == want; });
    if (a == b.asked.end()) {
        std::erase_if(b.asked, [&](const Asked& x) { return frame_ - x.last > 1; });
        if (b.asked.size() >= kLooksPerSprite) b.asked.erase(b.asked.begin());
        b.asked.push_back({want, frame_, frame_});
        a = b.asked.end() - 1;
    } else if (a->last + 1 < frame_) {
        a->since = frame_;  // asked again after a pause: it starts over
    }
    a->last = frame_;
    if (frame_ - a->since + 1 < settle) return nullptr;
    // Looks that settle together (a scene's pictures as it opens) are baked over a few frames:
    // each frame bakes at most half a screen of pixels, or one look larger than that.
    double pixels = double(want.w) * double(want.h);
    if (bakedPixels_ > 0 && bakedPixels_ + pixels > 0.5 * double(screen_.x) * double(screen_.y))
        return nullptr;  // still asked: baked in a later frame
    bakedPixels_ += pixels;
    b.asked.erase(a);
    return bake(b, want, paint, opaque);
}

bool SdlRenderContext::paintTinted(SDL_Texture* tex, SDL_Color rgb) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, rgb.r, rgb.g, rgb.b);
    SDL_SetTextureAlphaMod(tex, 255);
    return SDL_RenderCopy(renderer_, tex, nullptr, nullptr) == 0;
}

SDL_Texture* SdlRenderContext::bake(Bakes& b, const Look& want, const std::function<bool()>& paint,
                                    bool opaque) {
    if (b.made.size() >= kLooksPerSprite) {
        auto oldest = std::min_element(b.made.begin(), b.made.end(),
                                       [](auto& x, auto& y) { return x.used < y.used; });
        SDL_DestroyTexture(oldest->texture);
        b.made.erase(oldest);
    }
    // An opaque picture in the format of what it is drawn into is copied row by row as it is,
    // with no conversion of each pixel.
    SDL_Texture* out = nullptr;
    if (opaque)
        out =
            SDL_CreateTexture(renderer_, targetFormat(), SDL_TEXTUREACCESS_TARGET, want.w, want.h);
    if (!out)
        out = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                want.w, want.h);
    if (!out) return nullptr;
    SDL_SetTextureScaleMode(out, SDL_ScaleModeLinear);
    // Changing the target resets the viewport, clip and scale: put them back after.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport, clip;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetClipRect(renderer_, &clip);
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    std::vector<SdlDrawCall>* recorder = recorder_;  // not a call of the frame
    recorder_ = nullptr;
    bool ok = SDL_SetRenderTarget(renderer_, out) == 0 && paint();
    recorder_ = recorder;
    SDL_RenderFlush(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetScale(renderer_, sx, sy);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    b.made.push_back({out, want, frame_});
    ++bakesMade_;
    return out;
}

void SdlRenderContext::drawSprite(const Sprite& sprite, const Vec2 corners[4], Vec2 uv0, Vec2 uv1,
                                  Color tint, Material::Mode mode) {
    if (tint.a <= 0) return;
    SDL_Texture* tex = texture(sprite);
    if (!tex) return;
    // A picture of one colour is drawn as a fill of it, tinted and sized as it lands: a look
    // baked of it would be copied at four times the cost.
    if (solid_.count(tex)) {
        if (!hidden_) drawQuad(tex, corners, uv0, uv1, tint, mode);
        return;
    }
    SDL_Color c = sdlColor(tint);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    int w = tw, h = th;
    // The size it lands at on screen, when it is upright and shown whole.
    Vec2 s0 = toScreen_.apply(corners[0]), s1 = toScreen_.apply(corners[1]),
         s3 = toScreen_.apply(corners[3]);
    bool whole = std::fabs(std::fabs(uv1.x - uv0.x) - 1) < 1e-4f &&
                 std::fabs(std::fabs(uv1.y - uv0.y) - 1) < 1e-4f;
    bool upright = std::fabs(s1.y - s0.y) < kEps && std::fabs(s3.x - s0.x) < kEps;
    if (mode != Material::Mode::Wind && whole && !upright && software_) {
        // Turned (a swaying head): the turning copy is cheapest from a picture of the size it
        // lands at, so a size that holds is baked like an upright one's.
        Vec2 e1 = s1 - s0, e3 = s3 - s0;
        float l1 = std::sqrt(e1.x * e1.x + e1.y * e1.y), l3 = std::sqrt(e3.x * e3.x + e3.y * e3.y);
        int dw = int(std::lround(l1)), dh = int(std::lround(l3));
        if (l1 > 0 && l3 > 0 && std::fabs(e1.x * e3.x + e1.y * e3.y) < 1e-3f * l1 * l3 &&
            float(dw) * float(dh) <= screen_.x * screen_.y &&
            (std::abs(dw - tw) > 1 || std::abs(dh - th) > 1)) {
            w = dw;
            h = dh;
        }
    }
    // A swaying picture is drawn in slices of its rows, as plain copies when baked at its size.
    if (whole && upright) {
        int dw = landedSize(std::fabs(s1.x - s0.x)), dh = landedSize(std::fabs(s3.y - s0.y));
        // In software a look of any other size would show other pixels than the scaled draw
        // it stands for (SDL scales 300 texels into 299.99997 as into 299).
        bool resized =
            software_ ? dw != tw || dh != th : std::abs(dw - tw) > 1 || std::abs(dh - th) > 1;
        // Not the pictures blown up past the screen (the iris cover).
        if (dw > 0 && dh > 0 && float(dw) * float(dh) <= screen_.x * screen_.y && resized) {
            w = dw;
            h = dh;
        } else if ((dw != tw || dh != th) && mode == Material::Mode::Normal && c.a == 255 &&
                   sprite.opaque() && std::min(s0.x, s1.x) <= 0 && std::min(s0.y, s3.y) <= 0 &&
                   std::max(s0.x, s1.x) >= screen_.x && std::max(s0.y, s3.y) >= screen_.y) {
            // Drawn into a screen-sized texture exactly as it would be drawn on the screen.
            int sw = int(screen_.x), sh = int(screen_.y);
            Look cover{c, sw, sh, true, s0, {s1.x, s3.y}};
            SDL_Texture* out = bakedLook(
                baked_[&sprite], cover, kSizeSettles,
                [&, tex, tint, uv0, uv1] {
                    Vec2 s[4];
                    for (int i = 0; i < 4; ++i)
                        s[i] = toScreen_.apply(corners[i]);
                    opaqueDraw_ = true;
                    bool ok = copyAxisAligned(tex, s, uv0, uv1, tint, Material::Mode::Normal);
                    opaqueDraw_ = false;
                    return ok;
                },
                true);
            if (out && hidden_) return;
            if (out) {
                opaqueDraw_ = true;
                prepare(out, Color::white(), Material::Mode::Normal);
                opaqueDraw_ = false;
                SDL_FRect dst{0, 0, screen_.x, screen_.y};
                ++drawCalls_;
                SDL_RenderCopyF(renderer_, out, nullptr, &dst);
                record(SdlDrawCall::Copy, out, nullptr, &dst, 0, nullptr, 0, nullptr, 0);
                return;
            }
        }
    }
    bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
    if (tinted || w != tw || h != th) {
        Bakes& b = baked_[&sprite];
        SDL_Texture* out = nullptr;
        if (w != tw || h != th)
            out = bakedLook(
                b, {c, w, h, false, {}, {}}, kSizeSettles, [&] { return paintTinted(tex, c); },
                sprite.opaque());
        if (!out && tinted)
            out = bakedLook(
                b, {c, tw, th, false, {}, {}}, kTintSettles, [&] { return paintTinted(tex, c); },
                sprite.opaque());
        if (out) {
            tex = out;
            tint = {1, 1, 1, tint.a};
        }
    }
    if (hidden_) return;
    opaqueDraw_ = c.a == 255 && sprite.opaque();
    drawQuad(tex, corners, uv0, uv1, tint, mode);
    opaqueDraw_ = false;
}

void SdlRenderContext::prepare(SDL_Texture* tex, Color tint, Material::Mode mode) {
    // Set every time: SDL_RenderGeometry leaves a texture's modulation changed behind it.
    SDL_BlendMode blend = blendFor(mode);
    SDL_Color c = sdlColor(tint);
    // An opaque picture at full alpha covers what is under it: blending it changes nothing.
    if (opaqueDraw_ && tex && mode == Material::Mode::Normal && c.a == 255)
        blend = SDL_BLENDMODE_NONE;
    if (tex) {
        SDL_SetTextureBlendMode(tex, blend);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
    }
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    lastBlend_ = blend;
    lastColor_ = c;
}

void SdlRenderContext::record(SdlDrawCall::Kind kind, SDL_Texture* tex, const SDL_Rect* src,
                              const SDL_FRect* dst, int flip, const SDL_Vertex* v, int nv,
                              const int* idx, int ni, double angle) {
    if (!recorder_) return;
    SdlDrawCall c;
    c.kind = kind;
    c.texture = tex;
    c.hasSource = src != nullptr;
    if (src) c.source = *src;
    if (dst) c.dest = *dst;
    c.flip = SDL_RendererFlip(flip);
    c.angle = angle;
    if (tex) SDL_GetTextureScaleMode(tex, &c.scaleMode);
    c.blend = lastBlend_;
    c.modulation = lastColor_;
    if (v) c.vertices.assign(v, v + nv);
    if (idx) c.indices.assign(idx, idx + ni);
    recorder_->push_back(std::move(c));
}

namespace {
// The texels between uv0 and uv1 (false: the whole texture).
bool sourceRect(Vec2 uv0, Vec2 uv1, int tw, int th, SDL_Rect& src) {
    float u0 = std::min(uv0.x, uv1.x), u1 = std::max(uv0.x, uv1.x);
    float v0 = std::min(uv0.y, uv1.y), v1 = std::max(uv0.y, uv1.y);
    if (u0 <= 0 && v0 <= 0 && u1 >= 1 && v1 >= 1) return false;
    src.x = int(std::lround(u0 * float(tw)));
    src.y = int(std::lround((1 - v1) * float(th)));
    src.w = std::max(1, int(std::lround((u1 - u0) * float(tw))));
    src.h = std::max(1, int(std::lround((v1 - v0) * float(th))));
    return true;
}
}  // namespace

bool SdlRenderContext::offScreen(const Vec2 s[4]) const {
    float x0 = s[0].x, x1 = s[0].x, y0 = s[0].y, y1 = s[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, s[i].x);
        x1 = std::max(x1, s[i].x);
        y0 = std::min(y0, s[i].y);
        y1 = std::max(y1, s[i].y);
    }
    return x1 <= 0 || y1 <= 0 || x0 >= screen_.x || y0 >= screen_.y || x1 - x0 < 1e-4f ||
           y1 - y0 < 1e-4f;
}

bool SdlRenderContext::copyAxisAligned(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1,
                                       Color tint, Material::Mode mode) {
    Vec2 e1 = s[1] - s[0], e3 = s[3] - s[0];
    Vec2 far = s[0] + e1 + e3 - s[2];
    if (std::fabs(e1.y) > kEps || std::fabs(e3.x) > kEps || std::fabs(far.x) > kEps ||
        std::fabs(far.y) > kEps)
        return false;
    SDL_FRect dst{std::min(s[0].x, s[1].x), std::min(s[0].y, s[3].y), std::fabs(e1.x),
                  std::fabs(e3.y)};
    prepare(tex, tint, mode);
    ++drawCalls_;
    if (!tex) {
        fill(dst, mode);
        return true;
    }
    // Screen y grows downwards, so an upright picture has its upper edge above (e3.y < 0).
    bool flipH = (e1.x < 0) != (uv0.x > uv1.x);
    bool flipV = (e3.y > 0) != (uv0.y > uv1.y);
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Rect src;
    const SDL_Rect* srcp = sourceRect(uv0, uv1, tw, th, src) ? &src : nullptr;
    if (fillSolid(tex, dst, tint, mode)) return true;
    // In software exactly on the pixels SDL's own copy covers, so a look baked at that size is
    // copied unscaled and shows what the scaled copy did. Elsewhere, within a pixel of its
    // texels' size it is drawn at that size.
    if (software_)
        dst = landedRect(dst);
    else
        snapToTexels(dst, srcp ? src.w : tw, srcp ? src.h : th);
    // A picture blown up far past the screen (the iris cover) would make the software
    // renderer scale all of it; copy only the texels that land on screen.
    Vec2 screen = screenSize();
    float cx0 = std::max(dst.x, 0.0f), cy0 = std::max(dst.y, 0.0f);
    float cx1 = std::min(dst.x + dst.w, screen.x), cy1 = std::min(dst.y + dst.h, screen.y);
    if (cx1 <= cx0 || cy1 <= cy0) return true;
    bool clipped = cx0 > dst.x || cy0 > dst.y || cx1 < dst.x + dst.w || cy1 < dst.y + dst.h;
    if (clipped && flip == 0 && dst.w > 0 && dst.h > 0) {
        SDL_Rect base = srcp ? src : SDL_Rect{0, 0, tw, th};
        float kx = float(base.w) / dst.w, ky = float(base.h) / dst.h;  // texels per pixel
        int x0 = base.x + int(std::floor((cx0 - dst.x) * kx));
        int y0 = base.y + int(std::floor((cy0 - dst.y) * ky));
        int x1 = base.x + int(std::ceil((cx1 - dst.x) * kx));
        int y1 = base.y + int(std::ceil((cy1 - dst.y) * ky));
        x1 = std::min(x1, base.x + base.w);
        y1 = std::min(y1, base.y + base.h);
        if (x1 > x0 && y1 > y0) {
            src = {x0, y0, x1 - x0, y1 - y0};
            srcp = &src;
            // The destination of exactly those texels, so nothing shifts.
            dst = {dst.x + float(x0 - base.x) / kx, dst.y + float(y0 - base.y) / ky,
                   float(x1 - x0) / kx, float(y1 - y0) / ky};
        }
    }
    SDL_RenderCopyExF(renderer_, tex, srcp, &dst, 0, nullptr, SDL_RendererFlip(flip));
    record(SdlDrawCall::Copy, tex, srcp, &dst, flip, nullptr, 0, nullptr, 0);
    return true;
}

bool SdlRenderContext::copyTurned(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1, Color tint,
                                  Material::Mode mode) {
    // The software renderer fills triangles pixel by pixel through its general blender, about
    // six times slower than its turning copy: a swaying head or a tilted arm goes that way.
    // Other renderers draw the triangles on the graphics device, as cheap as anything.
    if (!software_ || !tex) return false;
    Vec2 e1 = s[1] - s[0], e3 = s[3] - s[0];
    float w = std::sqrt(e1.x * e1.x + e1.y * e1.y), h = std::sqrt(e3.x * e3.x + e3.y * e3.y);
    if (w < 1 || h < 1) return false;
    float c = e1.x / w, sn = e1.y / w;
    // Screen y grows downwards: the picture's upper edge lies a quarter turn anticlockwise of
    // its lower edge, or clockwise when it is mirrored.
    bool mirrored = e1.x * e3.y - e1.y * e3.x > 0;
    Vec2 upright = mirrored ? Vec2{-sn * h, c * h} : Vec2{sn * h, -c * h};
    Vec2 far = s[0] + e1 + e3 - s[2];
    // Only a rectangle (a shear, as under a parent stretched one way, stays triangles). Close
    // enough is a share of its size, so a picture is drawn the same way at every screen size:
    // a slight shear while it sways moves its corners by under a pixel of a 640x960 screen.
    const float kSnug = std::max(0.35f, std::max(w, h) / 600.0f);  // pixels
    if (std::fabs(e3.x - upright.x) > kSnug || std::fabs(e3.y - upright.y) > kSnug ||
        std::fabs(far.x) > kSnug || std::fabs(far.y) > kSnug)
        return false;
    Vec2 mid = s[0] + (e1 + e3) * 0.5f;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    bool whole = std::fabs(std::fabs(uv1.x - uv0.x) - 1) < 1e-4f &&
                 std::fabs(std::fabs(uv1.y - uv0.y) - 1) < 1e-4f;
    // A picture baked at the size it lands at is turned as it is, not scaled a fraction of a
    // pixel on the way.
    if (whole && std::fabs(w - float(tw)) < 1 && std::fabs(h - float(th)) < 1) {
        w = float(tw);
        h = float(th);
    }
    SDL_FRect dst{mid.x - w / 2, mid.y - h / 2, w, h};
    bool flipH = uv0.x > uv1.x;
    bool flipV = mirrored != (uv0.y > uv1.y);
    int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
    double angle = std::atan2(double(sn), double(c)) * 180.0 / double(kPi);
    SDL_Rect src;
    const SDL_Rect* srcp = sourceRect(uv0, uv1, tw, th, src) ? &src : nullptr;
    // Turned so little that no corner moves half a pixel (a sway at its turning point): an
    // upright copy lands the same, at a fraction of the cost.
    if (c > 0 && std::fabs(sn) * std::max(w, h) < 0.5f) {
        snapToTexels(dst, srcp ? src.w : tw, srcp ? src.h : th);
        prepare(tex, tint, mode);
        ++drawCalls_;
        SDL_RenderCopyExF(renderer_, tex, srcp, &dst, 0, nullptr, SDL_RendererFlip(flip));
        record(SdlDrawCall::Copy, tex, srcp, &dst, flip, nullptr, 0, nullptr, 0);
        return true;
    }
    // Its corners turn out transparent: never unblended. Sampled nearest, as the triangles
    // are; the smoothing turn costs as much as the triangles did.
    opaqueDraw_ = false;
    prepare(tex, tint, mode);
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(tex, &scale);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    ++drawCalls_;
    SDL_RenderCopyExF(renderer_, tex, srcp, &dst, angle, nullptr, SDL_RendererFlip(flip));
    record(SdlDrawCall::Copy, tex, srcp, &dst, flip, nullptr, 0, nullptr, 0, angle);
    // A window's renderer queues its calls and reads the scale mode when it runs them.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(tex, scale);
    return true;
}

void SdlRenderContext::drawQuad(SDL_Texture* tex, const Vec2 corners[4], Vec2 uv0, Vec2 uv1,
                                Color tint, Material::Mode mode) {
    if (tint.a <= 0) return;  // nothing shows, in either blend mode
    Vec2 s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = toScreen_.apply(corners[i]);
    if (offScreen(s)) return;
    if (mode == Material::Mode::Wind && tex) return drawWind(tex, s, uv0, uv1, tint);
    if (copyAxisAligned(tex, s, uv0, uv1, tint, mode)) return;
    if (copyTurned(tex, s, uv0, uv1, tint, mode)) return;
    SDL_Color c = sdlColor(tint);
    // SDL's texture coordinates start at the top row.
    SDL_Vertex v[4] = {
        {{s[0].x, s[0].y}, c, {uv0.x, 1 - uv0.y}},
        {{s[1].x, s[1].y}, c, {uv1.x, 1 - uv0.y}},
        {{s[2].x, s[2].y}, c, {uv1.x, 1 - uv1.y}},
        {{s[3].x, s[3].y}, c, {uv0.x, 1 - uv1.y}},
    };
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    prepare(tex, Color::white(), mode);
    ++drawCalls_;
    geometry(tex, v, 4, kIdx, 6);
}

void SdlRenderContext::geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx,
                                int ni) {
    int tw = 0, th = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (software_ && tex) {
        cutTriangles(v, nv, idx, ni, tw, th, kLargestPiece, pieceVertices_, pieceIndices_);
        v = pieceVertices_.data();
        nv = int(pieceVertices_.size());
        idx = pieceIndices_.data();
        ni = int(pieceIndices_.size());
    }
    SDL_RenderGeometry(renderer_, tex, v, nv, idx, ni);
    record(SdlDrawCall::Geometry, tex, nullptr, nullptr, 0, v, nv, idx, ni);
}

Uint32 SdlRenderContext::targetFormat() const {
    Uint32 format = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        if (SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr) == 0 && format)
            return format;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        if ((format = SDL_GetWindowPixelFormat(window)) != SDL_PIXELFORMAT_UNKNOWN) return format;
    return SDL_PIXELFORMAT_RGB888;  // an offscreen surface, as the headless host draws into
}

bool SdlRenderContext::fillSolid(SDL_Texture* tex, const SDL_FRect& dst, Color tint,
                                 Material::Mode mode) {
    auto it = solid_.find(tex);
    if (it == solid_.end()) return false;
    SDL_Color k = it->second;
    Color c{tint.r * float(k.r) / 255, tint.g * float(k.g) / 255, tint.b * float(k.b) / 255,
            tint.a * float(k.a) / 255};
    if (toByte(c.a) == 0) return true;  // nothing shows
    prepare(nullptr, c, mode);
    fill(dst, mode);
    return true;
}

void SdlRenderContext::fill(const SDL_FRect& dst, Material::Mode mode) {
    // An opaque colour covers what is under it: blending it changes nothing and costs much.
    if (mode == Material::Mode::Normal && lastColor_.a == 255) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        lastBlend_ = SDL_BLENDMODE_NONE;
    }
    if (mode == Material::Mode::Normal && lastColor_.a < 255 && fillSeeThrough(dst)) return;
    SDL_RenderFillRectF(renderer_, &dst);
    record(SdlDrawCall::Fill, nullptr, nullptr, &dst, 0, nullptr, 0, nullptr, 0);
}

bool SdlRenderContext::fillSeeThrough(const SDL_FRect& dst) {
    // The software renderer blends a filled rectangle pixel by pixel through its general
    // blender; an opaque picture of the colour copied at that alpha goes through its blitter
    // for whole pictures, three to four times faster (a dimmed screen under a popup). The
    // picture is a band of rows in the frame's format, copied down the rectangle.
    constexpr int kBandRows = 64;
    constexpr size_t kBandsKept = 3;
    SDL_FRect r = landedRect(dst);
    float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
    float x1 = std::min(r.x + r.w, screen_.x), y1 = std::min(r.y + r.h, screen_.y);
    if (!software_ || (x1 - x0) * (y1 - y0) < 64 * 64) return false;
    SDL_Color c = lastColor_;
    int width = int(screen_.x);
    auto band = std::find_if(fillBands_.begin(), fillBands_.end(), [&](const FillBand& b) {
        return b.rgb.r == c.r && b.rgb.g == c.g && b.rgb.b == c.b && b.width >= width;
    });
    if (band == fillBands_.end()) {
        Uint32 format = targetFormat();
        SDL_Texture* tex =
            SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, kBandRows);
        if (!tex) return false;
        void* pixels = nullptr;
        int pitch = 0;
        SDL_PixelFormat* pf = SDL_AllocFormat(format);
        if (!pf || SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) {
            if (pf) SDL_FreeFormat(pf);
            SDL_DestroyTexture(tex);
            return false;
        }
        Uint32 v = SDL_MapRGBA(pf, c.r, c.g, c.b, 255);
        SDL_FreeFormat(pf);
        for (int y = 0; y < kBandRows; ++y)
            std::fill_n(reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch), width,
                        v);
        SDL_UnlockTexture(tex);
        if (fillBands_.size() >= kBandsKept) {
            SDL_DestroyTexture(fillBands_.front().texture);
            fillBands_.erase(fillBands_.begin());
        }
        fillBands_.push_back({tex, c, width});
        band = fillBands_.end() - 1;
    } else {
        std::rotate(band, band + 1, fillBands_.end());  // the last used goes last
        band = fillBands_.end() - 1;
    }
    SDL_Texture* tex = band->texture;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, c.a);
    lastBlend_ = SDL_BLENDMODE_BLEND;
    lastColor_ = {255, 255, 255, c.a};
    for (float y = y0; y < y1; y += kBandRows) {
        float rows = std::min(float(kBandRows), y1 - y);
        SDL_Rect src{0, 0, int(x1 - x0), int(rows)};
        SDL_FRect to{x0, y, x1 - x0, rows};
        SDL_RenderCopyF(renderer_, tex, &src, &to);
        record(SdlDrawCall::Copy, tex, &src, &to, 0, nullptr, 0, nullptr, 0);
    }
    lastColor_ = c;
    return true;
}

namespace {
// How far a row of a swaying picture moves sideways, as a share of its width: t runs from the
// fixed top (0) to the free end (1).
float windSway(float t, float time) {
    float reach = t * std::sqrt(t);
    return kWindAmplitude * reach * std::sin(2 * kPi * kWindHz * time - 1.2f * t);
}
}  // namespace

bool SdlRenderContext::windSlices(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1,
                                  Color tint) {
    // The software renderer fills triangles slowly; an upright picture is drawn as slices of
    // its rows instead, each a copy moved sideways by whole pixels.
    if (!software_) return false;
    Vec2 e1 = s[1] - s[0], e3 = s[3] - s[0];
    if (std::fabs(e1.y) > kEps || std::fabs(e3.x) > kEps || e3.y >= 0) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Rect src;
    if (!sourceRect(uv0, uv1, tw, th, src)) src = {0, 0, tw, th};
    SDL_FRect dst{std::min(s[0].x, s[1].x), s[3].y, std::fabs(e1.x), -e3.y};
    snapToTexels(dst, src.w, src.h);
    bool flipH = (e1.x < 0) != (uv0.x > uv1.x);
    bool flipV = uv0.y > uv1.y;
    SDL_RendererFlip flip =
        SDL_RendererFlip((flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0));
    prepare(tex, tint, Material::Mode::Normal);
    ++drawCalls_;
    float perRow = dst.h / float(src.h);  // pixels per texel row
    auto shiftAt = [&](int row) {         // row: 0 at the top of the picture on screen
        float t = (float(row) + 0.5f) / float(src.h);
        return std::lround(e1.x * windSway(t, time_));
    };
    for (int r0 = 0; r0 < src.h;) {
        long shift = shiftAt(r0);
        int r1 = r0 + 1;
        while (r1 < src.h && shiftAt(r1) == shift)
            ++r1;
        // A flipped picture shows its last rows at the top.
        SDL_Rect band{src.x, flipV ? src.y + src.h - r1 : src.y + r0, src.w, r1 - r0};
        SDL_FRect to{dst.x + float(shift), dst.y + float(r0) * perRow, dst.w,
                     float(r1 - r0) * perRow};
        SDL_RenderCopyExF(renderer_, tex, &band, &to, 0, nullptr, flip);
        record(SdlDrawCall::Copy, tex, &band, &to, flip, nullptr, 0, nullptr, 0);
        r0 = r1;
    }
    return true;
}

void SdlRenderContext::drawWind(SDL_Texture* tex, const Vec2 s[4], Vec2 uv0, Vec2 uv1, Color tint) {
    if (windSlices(tex, s, uv0, uv1, tint)) return;
    // A strip of rows from the fixed top (s[3]..s[2]) to the free bottom (s[0]..s[1]); each
    // row sways sideways, the lower the further, with a slight lag down the strip.
    SDL_Color c = sdlColor(tint);
    Vec2 across = s[1] - s[0];
    vertexScratch_.clear();
    indexScratch_.clear();
    for (int i = 0; i <= kWindRows; ++i) {
        float t = float(i) / kWindRows;
        float sway = windSway(t, time_);
        Vec2 l = lerp(s[3], s[0], t) + across * sway;
        Vec2 r = lerp(s[2], s[1], t) + across * sway;
        float v = lerp(1 - uv1.y, 1 - uv0.y, t);
        vertexScratch_.push_back({{l.x, l.y}, c, {uv0.x, v}});
        vertexScratch_.push_back({{r.x, r.y}, c, {uv1.x, v}});
        if (i > 0) {
            int a = 2 * (i - 1);
            for (int k : {a, a + 1, a + 3, a, a + 3, a + 2})
                indexScratch_.push_back(k);
        }
    }
    prepare(tex, Color::white(), Material::Mode::Normal);
    ++drawCalls_;
    geometry(tex, vertexScratch_.data(), int(vertexScratch_.size()), indexScratch_.data(),
             int(indexScratch_.size()));
}

void SdlRenderContext::drawGeometry(SDL_Texture* tex, const std::vector<RenderVertex>& vertices,
                                    const std::vector<int>& indices, Material::Mode mode) {
    if (vertices.empty()) return;
    vertexScratch_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const RenderVertex& rv = vertices[i];
        vertexScratch_[i] = {
            {rv.position.x, rv.position.y}, sdlColor(rv.color), {rv.uv.x, rv.uv.y}};
    }
    if (mode == Material::Mode::Wind) mode = Material::Mode::Normal;
    prepare(tex, Color::white(), mode);
    ++drawCalls_;
    geometry(tex, vertexScratch_.data(), int(vertexScratch_.size()),
             indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

}  // namespace quorvel
