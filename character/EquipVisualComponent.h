#pragma once
// Drives the skeletal figure on its object: the customer in the menu and the salon, and the
// one-off effect figures. Gives the figure a working skin ("Equips") seeded from a template
// skin, wears sprites in named slots, tints slots or the whole figure, switches to the data's
// named skins, plays animations on track 0 and can remove its object when one completes.
//
// It builds the figure in its own Awake and runs before the scene managers, so they may call it
// from their creation step.

#include "engine/reflect/FieldCodec.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class EquipVisualComponent : public Behaviour {
public:
    struct EquipAsset {
        std::string slot;  // also the name the equip is stored under
        SpritePtr sprite;  // none: the slot's equip is removed
        Color color = Color::white();
    };

    std::string templateSkinName;
    std::shared_ptr<Skin> equipsSkin;
    std::vector<EquipAsset> equipAsset;  // worn before the first frame
    bool bShaderColor = false;           // SetEquipAll tints the whole figure, not the slots

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void setAutoDestroy(bool val) { bAutoDestroy = val; }
    void Equip(int slotIndex, const std::string& attachmentName, AttachmentPtr attachment);
    void UnEquip(int slotIndex, const std::string& attachmentName);
    void InitEquip();
    void SetEquip(const EquipAsset& equip);
    void SetEquipAll();
    void RefreshSkeletonAttachments();
    void ChangeColor(const std::string& slotName, Color color);
    void allChangeColor(Color color);
    void shaderChangeColor(Color color);
    // Shows frame `aniFrame` (30 frames a second) of the animation and stays there.
    void ChangePose(const std::string& aniName, float aniFrame);
    void ReStartSkeletonAnimation();
    void StartSkeletonAnimation(const std::string& aniName);
    void setAnimation(const std::string& aniName, bool loop);
    void addAnimation(const std::string& aniName, bool loop);
    void setSkin(const std::string& skinName);
    // Frees cached resources nothing uses any more, over two frame ends.
    Routine UnloadResourceAsset();

    // The forms scene bindings and animation events call: one text argument, fields split at
    // "/", colours as "#rrggbb", "#rrggbbaa" or "r,g,b[,a]", flags as true/false or 1/0.
    void bindSetEquip(const std::string& msg);     // "slot/spritePath"; no path removes the equip
    void bindUnEquip(const std::string& msg);      // "slotIndex/attachmentName"
    void bindChangeColor(const std::string& msg);  // "slot/colour"
    void bindAllChangeColor(const std::string& msg);
    void bindShaderChangeColor(const std::string& msg);
    void bindChangePose(const std::string& msg);    // "animation/frame"
    void bindSetAnimation(const std::string& msg);  // "animation/loop"
    void bindAddAnimation(const std::string& msg);  // "animation/loop"
    void startUnloadResourceAsset();

private:
    Skeleton* skeleton() const;
    AnimationState* state() const;
    void onComplete();

    Handle<SkeletonAnimation> skeletonAnimation;
    bool bAutoDestroy = false;
    SkeletonDataAssetPtr skeletonDataAsset;
    std::shared_ptr<const SkeletonData> skeletonData;
    AttachmentPtr templateAttachment;
    Handle<SkeletonAnimation> _renderer;  // the figure draws itself
    MaterialPropertyBlock _block;
    std::string shaderId = "_Color";  // property blocks name their properties
    int completeListener_ = 0;
};

template <>
struct FieldCodec<EquipVisualComponent::EquipAsset> {
    static bool read(EquipVisualComponent::EquipAsset& out, const Json& j, LoadContext& ctx,
                     const std::string& path);
};

}  // namespace quorvel
