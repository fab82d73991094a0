#include "character/CustomerReaction.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "framework/SoundManager.h"

#include <algorithm>

namespace quorvel {

namespace {

// The point lies inside the convex quad (corners in order, either way round).
bool insideQuad(const std::array<Vec2, 4>& c, Vec2 p) {
    int sign = 0;
    for (size_t i = 0; i < 4; ++i) {
        Vec2 a = c[i], b = c[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0) continue;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

// The stretch of a reaction's clip that repeats seamlessly, for reactions a tool sustains.
struct Sustain {
    const char* name;
    float from, to;
};
constexpr Sustain kSustains[] = {
    {"relax", 0.3f, 1.1f}, {"giggle", 0.36f, 0.84f}, {"squint", 0.15f, 1.15f}};
constexpr float kSustainSeconds = 0.4f;  // how long one more stroke keeps her in it

const Sustain* sustainOf(const std::string& name) {
    for (const Sustain& s : kSustains)
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

void CustomerReaction::Awake() {
    figure_ = gameObject().getComponent<SkeletonAnimation>();
    if (SkeletonAnimation* f = figure()) f->initialize();
}

SkeletonAnimation* CustomerReaction::figure() const {
    SkeletonAnimation* f = figure_.get();
    return f && f->valid() && f->state() ? f : nullptr;
}

std::string CustomerReaction::playing() const {
    SkeletonAnimation* f = figure();
    return f && f->state()->current(track) ? playing_ : std::string();
}

void CustomerReaction::react(const std::string& name) {
    SkeletonAnimation* f = figure();
    if (!f || track <= 0) return;
    AnimationState& st = *f->state();
    TrackEntryPtr cur = st.current(track);
    if (cur && playing_ == name) {
        if (sustainOf(name)) sustain_ = kSustainSeconds;
        return;
    }
    TrackEntryPtr entry = st.setAnimation(track, "react_" + name, false);
    if (!entry) return;
    // From nothing it fades in over the idle; over another reaction it blends from that one.
    fromAlpha_ = cur ? cur->alpha : 0;
    entry->mixDuration = cur ? fade : 0;
    entry->alpha = fromAlpha_;
    playing_ = name;
    sustain_ = sustainOf(name) ? kSustainSeconds : 0;
    if (auto* sm = SoundManager::Instance()) sm->Play("voice_" + name, true, false, 0, nullptr, 1);
}

bool CustomerReaction::figureAt(Vec2 screen) const {
    SkeletonAnimation* f = figure();
    Camera* cam = Camera::main();
    if (!f || !cam || !f->gameObject().activeInHierarchy()) return false;
    Vec2 world = cam->screenToWorldPoint({screen.x, screen.y, 0}).xy();
    std::vector<SkeletonAnimation::Quad> quads;
    f->collectQuads(quads);
    return std::any_of(quads.begin(), quads.end(), [&](const SkeletonAnimation::Quad& q) {
        return insideQuad(q.corners, world);
    });
}

void CustomerReaction::Update() {
    SkeletonAnimation* f = figure();
    if (!f) return;
    World* w = World::current();
    // A tap on her (not on a button or a tool over her, and not while a popup holds the game).
    if (reactToTaps && w && w->input().pointerDown() && w->timeScale() > 0 &&
        !EventSystem::isPointerOverGameObject() && figureAt(w->input().pointerPosition()))
        react(tapReaction);

    AnimationState& st = *f->state();
    TrackEntryPtr cur = st.current(track);
    if (!cur) return;
    float d = cur->animation().duration, t = cur->trackTime;
    if (sustain_ > 0) {
        if (w) sustain_ -= w->deltaTime();
        if (const Sustain* s = sustainOf(playing_); s && t > s->to) {
            t -= s->to - s->from;
            cur->trackTime = t;
        }
    }
    if (t >= d) {
        st.clearTrack(track);
        playing_.clear();
        return;
    }
    auto ease = [](float a) {
        a = std::clamp(a, 0.0f, 1.0f);
        return a * a * (3 - 2 * a);  // so the face glides into the look and back
    };
    float in = fade > 0 ? t / fade : 1, out = fade > 0 ? (d - t) / fade : 1;
    float shown = fromAlpha_ + (1 - fromAlpha_) * ease(in);
    cur->alpha = std::min(shown, ease(out));
}

}  // namespace quorvel
