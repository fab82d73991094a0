/*
 * Records the draw calls of a frame, hashes them as they come, and plays them later on the real
 * context. begin opens the pass that the following calls belong to; the draw methods append a Call
 * and fold its data into h_, and geometry is copied into arrays shared by the whole list. replay
 * goes through the calls in order, once firstShown has searched backward for opaque pictures that
 * hide what lies beneath. The order is clear, then begin and the draws of each pass, then replay.
 * Sprites and textures are held as bare pointers, so they must live until replay is done.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include <cstring>

namespace quorvel {

// The hash starts from a nonzero value because add(0) on 0 gives 0 again, and leading zeros would
// leave no trace. The vectors keep their capacity for the next frame.
void DrawList::clear() {
    h_ = 0xCBF29CE484222325ull;
    madeTextures_ = false;
    pass_ = {};
    passes_.clear();
    calls_.clear();
    vertices_.clear();
    indices_.clear();
}

// Hashes the bits, not the value: 0.0 and -0.0 are equal but fold differently, which costs no more
// than a redraw.
void DrawList::addFloat(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    add(bits);
}

void DrawList::addColor(Color c) {
    addFloat(c.r);
    addFloat(c.g);
    addFloat(c.b);
    addFloat(c.a);
}

// The time is stored but not folded in here; addQuad adds it for swaying pictures, so still quads
// keep their number while the clock runs.
void DrawList::begin(const Camera* camera, Affine2 worldToScreen, Vec2 screen, float time) {
    pass_ = {camera, worldToScreen, screen, time};
    passes_.push_back(pass_);
    Call c{};
    c.kind = Call::Begin;
    // An index rather than a pointer, since passes_ may move as it grows.
    c.pass = passes_.size() - 1;
    calls_.push_back(c);
    // Each kind of call folds a marker of its own first, so a quad and a sprite with the same data
    // do not fold alike.
    add(0xB0);
    addPointer(camera);
    for (float f : {worldToScreen.a, worldToScreen.b, worldToScreen.c, worldToScreen.d,
                    worldToScreen.tx, worldToScreen.ty, screen.x, screen.y})
        addFloat(f);
}

SDL_Texture* DrawList::texture(const Sprite& sprite) {
    // Must be checked before the real context is asked: afterwards a texture just made looks like
    // one that was kept. One from another renderer counts as missing.
    bool had = sprite.texture.texture && sprite.texture.renderer == real_.sdl();
    SDL_Texture* tex = real_.texture(sprite);
    if (!had && tex) madeTextures_ = true;
    return tex;
}

void DrawList::addQuad(const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint, Material::Mode mode) {
    for (int i = 0; i < 4; ++i) {
        addFloat(corners[i].x);
        addFloat(corners[i].y);
    }
    for (float f : {uv0.x, uv0.y, uv1.x, uv1.y})
        addFloat(f);
    addColor(tint);
    add(uint64_t(mode));
    // The sway moves with the clock.
    if (mode == Material::Mode::Wind) addFloat(pass_.time);
}

// The returned reference points into calls_ and holds only until the next call is recorded, so
// callers fill in the rest at once.
DrawList::Call& DrawList::quad(Call::Kind kind, const Vec2 corners[4], Vec2 uv0, Vec2 uv1,
                               Color tint, Material::Mode mode) {
    Call& c = calls_.emplace_back();
    c.kind = kind;
    for (int i = 0; i < 4; ++i)
        c.corners[i] = corners[i];
    c.uv0 = uv0;
    c.uv1 = uv1;
    c.tint = tint;
    c.mode = mode;
    addQuad(corners, uv0, uv1, tint, mode);
    return c;
}

void DrawList::drawQuad(SDL_Texture* tex, const Vec2 corners[4], Vec2 uv0, Vec2 uv1, Color tint,
                        Material::Mode mode) {
    add(0xA1);
    addPointer(tex);
    quad(Call::Quad, corners, uv0, uv1, tint, mode).texture = tex;
}

void DrawList::drawSprite(const Sprite& sprite, const Vec2 corners[4], Vec2 uv0, Vec2 uv1,
                          Color tint, Material::Mode mode) {
    add(0xA2);
    addPointer(&sprite);
    // Looked up while recording, not in replay: the address belongs in the hash, and an upload has
    // to set madeTextures_ before the frame is judged.
    SDL_Texture* tex = texture(sprite);
    addPointer(tex);
    Call& c = quad(Call::Sprite, corners, uv0, uv1, tint, mode);
    c.sprite = &sprite;
    c.texture = tex;  // null: nothing is drawn
}

void DrawList::drawGeometry(SDL_Texture* tex, const std::vector<RenderVertex>& vertices,
                            const std::vector<int>& indices, Material::Mode mode) {
    add(0xA3);
    addPointer(tex);
    add(uint64_t(mode));
    // The counts mark where each list ends, so the same run of numbers split differently folds
    // differently.
    add(vertices.size());
    for (const RenderVertex& v : vertices) {
        for (float f : {v.position.x, v.position.y, v.uv.x, v.uv.y})
            addFloat(f);
        addColor(v.color);
    }
    add(indices.size());
    for (int i : indices)
        add(uint64_t(uint32_t(i)));
    Call& c = calls_.emplace_back();
    c.kind = Call::Geometry;
    c.texture = tex;
    c.mode = mode;
    // The offsets are taken before the insert. After an earlier call with 4 vertices and 6
    // indices, this one gets first = 4 and firstIndex = 6. The indices still count from the call's
    // own first vertex.
    c.first = vertices_.size();
    c.vertexCount = vertices.size();
    c.firstIndex = indices_.size();
    c.indexCount = indices.size();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
}

namespace {
// Where an upright picture lands, in whole pixels as the software renderer places it (it drops
// the fractions of the corner and of the size); false when it is not upright.
bool uprightPixels(const Vec2 corners[4], const Affine2& toScreen, float& x0, float& y0, float& x1,
                   float& y1) {
    constexpr float kEps = 0.01f;
    Vec2 s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = toScreen.apply(corners[i]);
    // How far the fourth corner lies from where a parallelogram would put it; near zero for an
    // unskewed picture.
    Vec2 far = s[0] + (s[1] - s[0]) + (s[3] - s[0]) - s[2];
    if (std::fabs(s[1].y - s[0].y) > kEps || std::fabs(s[3].x - s[0].x) > kEps ||
        std::fabs(far.x) > kEps || std::fabs(far.y) > kEps)
        return false;
    // min and max allow for mirrored pictures and for y growing downward on the screen.
    float fx0 = std::min(s[0].x, s[1].x), fx1 = std::max(s[0].x, s[1].x);
    float fy0 = std::min(s[0].y, s[3].y), fy1 = std::max(s[0].y, s[3].y);
    // Position and size are cut separately: from 10.6 to 20.4 gives x0 = 10 and a width of 9, so
    // x1 = 19, not 20. Rounding the right edge by itself could claim a column that is not drawn.
    x0 = std::trunc(fx0), y0 = std::trunc(fy0);
    x1 = x0 + std::trunc(fx1 - fx0), y1 = y0 + std::trunc(fy1 - fy0);
    return true;
}

// Whether the spans together cover 0..to.
bool spansCover(std::vector<std::pair<float, float>> spans, float to) {
    // Sorted by start, so a span that begins beyond reached proves a gap no later span can fill.
    // Touching is enough: 0..360 and 360..720 cover 720.
    std::sort(spans.begin(), spans.end());
    float reached = 0;
    for (auto [a, b] : spans) {
        if (a > reached) return false;
        reached = std::max(reached, b);
        if (reached >= to) return true;
    }
    return false;
}
}  // namespace

size_t DrawList::firstShown() const {
    // From the last call back: opaque pictures as tall as the screen (the two halves of a
    // closing door) or as wide, until together they cover all of it.
    passOf_.assign(calls_.size(), nullptr);
    // Calls before the first Begin keep a null pass and are passed over below.
    const Pass* pass = nullptr;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].kind == Call::Begin) pass = &passes_[calls_[i].pass];
        passOf_[i] = pass;
    }
    std::vector<std::pair<float, float>> across, down;
    for (size_t i = calls_.size(); i-- > 0;) {
        const Call& c = calls_[i];
        if (!passOf_[i] || c.kind == Call::Begin || c.kind == Call::Geometry ||
            c.mode != Material::Mode::Normal || toByte(c.tint.a) != 255)
            continue;
        // A quad counts only as a plain fill, since nothing here tells whether its texture has
        // see-through parts. A sprite without a texture draws nothing and hides nothing.
        bool opaque = c.kind == Call::Sprite ? c.texture && c.sprite->opaque() : !c.texture;
        float x0, y0, x1, y1;
        if (!opaque || !uprightPixels(c.corners, passOf_[i]->toScreen, x0, y0, x1, y1)) continue;
        Vec2 screen = passOf_[i]->screen;
        if (y0 <= 0 && y1 >= screen.y) {
            across.push_back({x0, x1});
            // i is the earliest call of the covering set. Calls recorded between its pictures come
            // after i, so they are still drawn.
            if (spansCover(across, screen.x)) return i;
        }
        if (x0 <= 0 && x1 >= screen.x) {
            down.push_back({y0, y1});
            if (spansCover(down, screen.y)) return i;
        }
    }
    return kNoCover;
}

void DrawList::replay() {
    // What lies under the last picture that covers the whole screen is never seen.
    const size_t cover = firstShown(), from = cover == kNoCover ? 0 : cover;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        // Passes are still begun, because later calls need their mapping; hidden quads and
        // geometry are dropped.
        if (i < from && c.kind != Call::Begin && c.kind != Call::Sprite) continue;
        switch (c.kind) {
            case Call::Begin: {
                const Pass& p = passes_[c.pass];
                real_.begin(p.camera, p.toScreen, p.screen, p.time);
                break;
            }
            case Call::Quad:
                real_.drawQuad(c.texture, c.corners, c.uv0, c.uv1, c.tint, c.mode);
                break;
            case Call::Sprite:
                // A hidden picture is still asked for as it is drawn, so its looks are ready
                // when it shows (the covered frames of a scene change prepare the scene).
                real_.setHidden(i < from);
                real_.drawSprite(*c.sprite, c.corners, c.uv0, c.uv1, c.tint, c.mode);
                real_.setHidden(false);
                break;
            case Call::Geometry:
                // drawGeometry takes whole vectors, so the call's slice is copied out; the scratch
                // vectors are members to reuse their memory.
                vertexScratch_.assign(vertices_.begin() + long(c.first),
                                      vertices_.begin() + long(c.first + c.vertexCount));
                indexScratch_.assign(indices_.begin() + long(c.firstIndex),
                                     indices_.begin() + long(c.firstIndex + c.indexCount));
                real_.drawGeometry(c.texture, vertexScratch_, indexScratch_, c.mode);
                break;
        }
    }
}

}  // namespace quorvel
