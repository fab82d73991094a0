#include "hair/HairScript.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/GameManager.h"
#include "framework/UtilsScript.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv toHsv(Color c) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0 ? d / mx : 0;
    if (d <= 0) return out;
    float h;
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = 2 + (c.b - c.r) / d;
    else
        h = 4 + (c.r - c.g) / d;
    h /= 6;
    if (h < 0) h += 1;
    out.h = h;
    return out;
}

Color fromHsv(Hsv in) {
    const float h6 = std::fmod(in.h, 1.0f) * 6;
    const int sector = int(std::floor(h6)) % 6;
    const float f = h6 - std::floor(h6);
    const float p = in.v * (1 - in.s);
    const float q = in.v * (1 - in.s * f);
    const float t = in.v * (1 - in.s * (1 - f));
    switch (sector) {
        case 0:
            return {in.v, t, p, 1};
        case 1:
            return {q, in.v, p, 1};
        case 2:
            return {p, in.v, t, 1};
        case 3:
            return {p, q, in.v, 1};
        case 4:
            return {t, p, in.v, 1};
        default:
            return {in.v, p, q, 1};
    }
}

// Our hair pictures share one canvas per zone whatever the length, so the drawn hair, not the
// canvas, is what the tools measure: the part of the picture with visible pixels, as fractions
// of the canvas from its lower left, in the piece's own units with the pivot at the origin.
bool hairRect(const SpriteRenderer& r, const Sprite::Bounds& c, Vec2& lo, Vec2& hi) {
    if (!r.sprite) return false;
    const Vec2 size = r.sprite->worldSize();
    const Vec2 pivot = r.sprite->pivot;
    lo = {(c.x0 - pivot.x) * size.x, (c.y0 - pivot.y) * size.y};
    hi = {(c.x1 - pivot.x) * size.x, (c.y1 - pivot.y) * size.y};
    if (r.flipX) {
        const float x0 = -hi.x, x1 = -lo.x;
        lo.x = x0;
        hi.x = x1;
    }
    if (r.flipY) {
        const float y0 = -hi.y, y1 = -lo.y;
        lo.y = y0;
        hi.y = y1;
    }
    return true;
}

}  // namespace

SpriteRenderer* HairScript::renderer() const {
    return sr ? sr.get() : getComponent<SpriteRenderer>();
}

void HairScript::setRendererColor(Color c) {
    if (SpriteRenderer* r = renderer()) r->color = c;
}

void HairScript::Init() {
    if (GameObject* grade = gameObject().parent()) HairManagerObject = grade->parent();
    sr = getComponent<SpriteRenderer>();
    if (sr) {
        firstColor = sr->color;
        baseMat = sr->material;
    }
    fitToPicture();
    getEndPos();
    settleFit();
}

GameObject* HairScript::getEndPos() {
    if (endPos) return endPos.get();
    GameObject* marker = nullptr;
    for (auto& c : gameObject().children()) {
        marker = UtilsScript::findChildObject(c.get(), "endPos");
        if (marker) break;
    }
    endPos = marker;
    if (!marker) return nullptr;
    placeEndPos(marker);
    return marker;
}

bool HairScript::localHairRect(Vec2& lo, Vec2& hi) const {
    SpriteRenderer* r = renderer();
    if (!r || !r->sprite) return false;
    // Before the picture's measure arrives: its whole canvas.
    const bool known = fit_ && fit_->picture == r->sprite;
    return hairRect(*r, known ? fit_->bounds : Sprite::Bounds{}, lo, hi);
}

void HairScript::placeEndPos(GameObject* marker) {
    // Our pivots sit at the head centre, not at the top of the picture: the lower end of the
    // hair is the lower edge of its drawn part, not one height below the pivot.
    float y = -getSize().y;
    Vec2 lo, hi;
    if (localHairRect(lo, hi)) y = lo.y;
    // The marker may sit deeper than a direct child: bring the point into its parent's space.
    Transform* mp = marker->transform().parent();
    if (mp && mp != &transform()) {
        const Vec2 w = transform().localToWorld().apply({0, y});
        const Vec2 l = mp->worldToLocal().apply(w);
        marker->transform().setLocalPosition({l.x, l.y, 0});
    } else {
        marker->transform().setLocalPosition({0, y, 0});
    }
}

void HairScript::fitToPicture() {
    SpriteRenderer* r = renderer();
    if (!r || !r->sprite) return;
    const std::string& path = r->sprite->path();
    // A picture on its way replaces this one anyway.
    if (coming_ ? coming_->swap || coming_->path == path : fit_ && fit_->picture == r->sprite)
        return;
    startFit(path, r->sprite);
}

void HairScript::changePicture(const std::string& path) {
    SpriteRenderer* r = renderer();
    if (coming_ ? coming_->path == path
                : r && r->sprite && r->sprite->path() == path && fit_ && fit_->picture == r->sprite)
        return;
    startFit(path, nullptr);
}

void HairScript::startFit(const std::string& path, SpritePtr shown) {
    if (fitJob_.valid()) dropped_.push_back(std::move(fitJob_));
    // Decoding a large picture, measuring it and reading its mask take longer than a frame can
    // spare: a worker does it (a slice between frames without threads).
    auto out = std::make_shared<PictureFit>();
    out->path = path;
    out->swap = !shown;
    out->picture = std::move(shown);
    coming_ = out;
    World* world = World::current();
    dueFrame_ = world->frameCount() + kFitFrames;
    Resources* resources = &world->resources();
    fitJob_ = world->jobs().run("hair picture", [out, resources] {
        if (!out->picture) out->picture = resources->spriteOrLog(out->path);
        if (!out->picture) return;
        out->bounds = out->picture->visibleBounds();
        out->mask = resources->sprite(out->path + ".hit");
        if (out->mask) out->mask->surface();
    });
}

bool HairScript::settleFit() {
    if (!dropped_.empty()) std::erase_if(dropped_, [](const Job& j) { return j.done(); });
    // Always so many frames after the ask, never sooner, so a run plays the same whatever the
    // workers' pace; one that is late is finished here.
    if (coming_ && World::current()->frameCount() >= dueFrame_) {
        fitJob_.finish();
        fitJob_ = Job();
        std::shared_ptr<PictureFit> got = std::move(coming_);
        coming_.reset();
        SpriteRenderer* r = renderer();
        if (got->swap && r) r->sprite = got->picture;  // none: the piece shows nothing
        if (got->picture) {
            fit_ = std::move(got);
            applyFit();
        }
    }
    SpriteRenderer* r = renderer();
    if (!r || !r->sprite) return false;
    if (fit_ && fit_->picture == r->sprite) return true;
    fitToPicture();  // the picture was changed by someone else
    return false;
}

bool HairScript::fitPending() {
    settleFit();
    return coming_ != nullptr;
}

void HairScript::applyFit() {
    Vec2 lo, hi;
    if (!localHairRect(lo, hi)) return;
    if (auto* box = getComponent<BoxCollider2D>()) {
        box->offset = (lo + hi) * 0.5f;
        box->size = hi - lo;
        box->syncBody();
    }
    // A new style ends at another height: the scissors follow the hair that is drawn now.
    if (endPos) placeEndPos(endPos.get());
}

bool HairScript::drawnAt(Vec2 world) {
    SpriteRenderer* r = renderer();
    Vec2 p = transform().worldToLocal().apply(world);
    if (!r || !r->sprite) {
        // A piece without a picture is its box.
        auto* box = getComponent<BoxCollider2D>();
        if (!box) return false;
        const Vec2 d = p - box->offset;
        return std::fabs(d.x) <= box->size.x * 0.5f && std::fabs(d.y) <= box->size.y * 0.5f;
    }
    if (!settleFit()) return false;
    Vec2 lo, hi;
    if (!localHairRect(lo, hi)) return false;
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return false;
    SDL_Surface* m = fit_->mask ? fit_->mask->surface() : nullptr;
    if (!m || m->format->BytesPerPixel != 4) return true;
    // Local units to fractions of the picture from its lower left.
    if (r->flipX) p.x = -p.x;
    if (r->flipY) p.y = -p.y;
    const Vec2 size = r->sprite->worldSize();
    const Vec2 pivot = r->sprite->pivot;
    const float u = p.x / size.x + pivot.x, v = p.y / size.y + pivot.y;
    const int x = std::clamp(int(u * float(m->w)), 0, m->w - 1);
    const int y = std::clamp(int((1 - v) * float(m->h)), 0, m->h - 1);
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_LockSurface(m);
    const Uint32 px = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(m->pixels) +
                                                       y * m->pitch + x * 4);
    SDL_UnlockSurface(m);
    SDL_GetRGBA(px, m->format, &cr, &cg, &cb, &ca);
    return ca >= 128;
}

Vec2 HairScript::getSize() const {
    Vec2 lo, hi;
    if (!localHairRect(lo, hi)) return {};
    const Affine2 m = transform().localToWorld();
    const Vec2 c[4] = {m.apply(lo), m.apply({hi.x, lo.y}), m.apply(hi), m.apply({lo.x, hi.y})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {maxX - minX, maxY - minY};
}

void HairScript::selectHair() {
    start = toHsv(firstColor).v;
    end = 0;
    bSelect = true;
    bDelay = false;
    // One fade at a time: a second selection restarts it instead of running two.
    stopCoroutine(kFadeRoutine);
    startCoroutine(blackHair(), kFadeRoutine);
}

Routine HairScript::blackHair() {
    time = 0;
    Hsv hsv = toHsv(firstColor);
    hsv.v = start + (end - start) * std::clamp(time, 0.0f, 1.0f);
    while (hsv.v > 0) {
        const float fade = fadeTime > 0 ? fadeTime : 1e-6f;
        time += World::current()->deltaTime() / fade;
        hsv.v = start + (end - start) * std::clamp(time, 0.0f, 1.0f);
        setRendererColor(fromHsv({hsv.h, hsv.s, std::max(hsv.v, 0.0f)}));
        co_await NextFrame{};
    }
    bDelay = true;
    delayTime = 0;
    setRendererColor(firstColor);
}

void HairScript::Update() {
    settleFit();
    if (!bSelect || !bDelay) return;
    delayTime += World::current()->deltaTime();
    if (delayTime > maxDelayTime) selectHair();
}

void HairScript::unSelectHair() {
    bSelect = false;
    setRendererColor(firstColor);
    stopCoroutine(kFadeRoutine);
}

void HairScript::runAnimation(const std::string& aniName) {
    UtilsScript::runAnimation(&gameObject(), aniName);
}

void HairScript::changeColor(Color c) {
    firstColor = c;
    UtilsScript::ChangeColor(&gameObject(), c);
}

void HairScript::changeMat(int kind) {
    SpriteRenderer* r = renderer();
    if (!r) return;
    if (kind == 1) {
        GameManager* gm = GameManager::Instance();
        MaterialPtr wind = gm && gm->windMat ? gm->windMat : Material::named("wind");
        if (wind) r->material = wind;
    } else if (kind == 0) {
        if (baseMat) r->material = baseMat;
    }
}

}  // namespace quorvel
