/*
 * Turns skeleton data into a posed, moving figure and hands its slots to the renderer as tinted
 * quads. A hook added by installSkeletons walks the ids that OnEnable and OnDisable keep in one
 * shared list and calls advance, which builds the figure if needed, moves the tracks and poses the
 * skeleton. Drawing is separate: it reads the last pose and moves no time, so a change shows only
 * once the skeleton has been posed again.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr float kPixelsPerUnit = 100;

const World* installedOn = nullptr;

std::vector<ObjectId>& liveFigures() {
    static std::vector<ObjectId> list;
    return list;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() {
    std::erase(liveFigures(), id());
}

bool SkeletonAnimation::initialize() {
    // Compares asset pointers, so calling this every frame costs little, and assigning another
    // asset makes the next call rebuild.
    if (skeletonData && built_ == skeletonData && skeleton_) return true;
    built_ = skeletonData;
    skeleton_.reset();
    state_.reset();
    if (!skeletonData || !skeletonData->data) return false;
    skeleton_ = std::make_unique<Skeleton>(skeletonData->data);
    state_ = std::make_unique<AnimationState>(skeletonData->data);
    std::string figure = skeletonData->name + " on " + gameObject().name;
    if (!initialSkinName.empty() && !skeleton_->setSkin(initialSkinName))
        log::error("skeleton " + figure + " has no skin \"" + initialSkinName + "\"");
    // Must follow setSkin, which leaves the slots as they are; here each slot picks its setup
    // attachment from the skin just put on.
    skeleton_->setSlotsToSetupPose();
    if (!animationName.empty() && !state_->setAnimation(0, animationName, loop))
        log::error("skeleton " + figure + " has no animation \"" + animationName + "\"");
    rebuildNow();
    return true;
}

void SkeletonAnimation::advance(float dt) {
    if (!initialize()) return;
    // Listeners raised here may replace tracks or the skin; the pose below sees their result.
    state_->update(dt * timeScale);
    rebuildNow();
}

void SkeletonAnimation::rebuildNow() {
    if (!skeleton_) return;
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::collectQuads(std::vector<Quad>& out) const {
    out.clear();
    if (!skeleton_) return;
    skeleton_->collectDraws(draws_);
    // The right-hand factor applies first: pixels shrink to units, then the object's transform
    // places them. At scale 1 a corner at x = 250 lands 2.5 units along the object's x axis.
    Affine2 toWorld = transform().localToWorld() *
                      Affine2::trs({0, 0}, 0, {1 / kPixelsPerUnit, 1 / kPixelsPerUnit});
    Color whole = color * block_.color.value_or(Color::white());
    for (const SkeletonDraw& d : draws_) {
        Quad q;
        q.slot = d.slot;
        q.attachment = d.attachment;
        for (size_t i = 0; i < 4; ++i)
            q.corners[i] = toWorld.apply(d.quad[i]);
        q.tint = d.color * whole;
        // collectDraws drops transparent slots, but the figure's own colour or the property block
        // can still bring alpha to 0.
        if (q.tint.a <= 0) continue;
        out.push_back(q);
    }
}

void SkeletonAnimation::draw(RenderContext& ctx) {
    collectQuads(quads_);
    Material::Mode mode = skeletonData && skeletonData->material ? skeletonData->material->mode()
                                                                 : Material::Mode::Normal;
    for (const Quad& q : quads_) {
        if (!q.attachment->sprite) continue;  // nothing to show for an unresolved clone
        // As a sprite, so a steady tint (the hair's colour) is baked in once.
        ctx.drawSprite(*q.attachment->sprite, q.corners.data(), {0, 0}, {1, 1}, q.tint, mode);
    }
}

void SkeletonAnimation::Awake() {
    initialize();
}

void SkeletonAnimation::OnEnable() {
    auto& list = liveFigures();
    if (std::find(list.begin(), list.end(), id()) == list.end()) list.push_back(id());
}

void SkeletonAnimation::OnDisable() {
    std::erase(liveFigures(), id());
}

void installSkeletons(World& engine) {
    // Once per engine: a second hook would move every figure twice a frame.
    if (installedOn == &engine) return;
    installedOn = &engine;
    liveFigures().clear();
    clearSkeletonAssetCache();
    engine.hooks().animate.push_back([](float dt) {
        // A snapshot: completion listeners may destroy figures or enable new ones.
        std::vector<ObjectId> ids = liveFigures();
        for (ObjectId id : ids) {
            auto* f =
                dynamic_cast<SkeletonAnimation*>(static_cast<Component*>(Object::resolve(id)));
            // An earlier figure's listener may have destroyed or disabled this one after the
            // snapshot was taken.
            if (f && f->isActiveAndEnabled()) f->advance(dt);
        }
    });
    engine.hooks().shutdown.push_back([] {
        // Lets installSkeletons run again afterwards, even for a World at the same address.
        installedOn = nullptr;
        liveFigures().clear();
        clearSkeletonAssetCache();
    });
}

}  // namespace quorvel
