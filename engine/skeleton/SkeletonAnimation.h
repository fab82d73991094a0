#pragma once
// A skeletal figure on a scene object: owns a Skeleton and an AnimationState made from its
// skeleton data, advances them at step 8 of the frame in game time and draws every visible slot
// as a quad through the object's transform (100 skeleton pixels = 1 world unit at scale 1).
//
// The figure is built on its Awake, or earlier by initialize() (components that drive it call
// that from their own Awake), and again whenever skeletonData changes; a rebuild starts with a
// fresh AnimationState, so listeners on the old one are gone.

#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAsset.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class World;
class Registry;

class SkeletonAnimation : public Behaviour, public WorldDrawable {
public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    SkeletonDataAssetPtr skeletonData;
    std::string initialSkinName;  // "" wears none (the default skin only)
    std::string animationName;    // set on track 0 when the figure is built, when not ""
    bool loop = true;             // for animationName
    float timeScale = 1;
    int sortingOrder = 0;
    Color color = Color::white();  // multiplies every slot's colour

    // Builds the figure when it has data and is not built from that data yet. False without
    // data (or with data that has no bones).
    bool initialize();
    bool valid() const { return skeleton_ != nullptr; }
    Skeleton* skeleton() { return skeleton_.get(); }
    const Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() { return state_.get(); }

    // Step 8: moves the tracks on by dt × timeScale (raising their events), then poses.
    void advance(float dt);
    // Poses the skeleton from its tracks at their current times, without moving time, so a
    // change of skin or attachments shows in this frame's drawing.
    void rebuildNow();

    // The whole-figure tint ("_Color"), on top of the slot colours.
    void setPropertyBlock(const MaterialPropertyBlock& b) { block_ = b; }
    void getPropertyBlock(MaterialPropertyBlock& b) const { b = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // What draw() draws, in draw order: corners in world space (lower left, lower right, upper
    // right, upper left of the picture) and the final tint.
    struct Quad {
        int slot = 0;
        const RegionAttachment* attachment = nullptr;
        std::array<Vec2, 4> corners;
        Color tint;
    };
    void collectQuads(std::vector<Quad>& out) const;

    int drawSortingOrder() const override { return sortingOrder; }
    void draw(RenderContext& ctx) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    SkeletonDataAssetPtr built_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    MaterialPropertyBlock block_;
    // Scratch, reused every frame.
    mutable std::vector<SkeletonDraw> draws_;
    std::vector<Quad> quads_;
};

// Advances every enabled figure at step 8; clears the skeleton cache now and at shutdown.
// Installing twice on one engine does nothing.
void installSkeletons(World& engine);

}  // namespace quorvel
