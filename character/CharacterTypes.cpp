/*
 * Describes two character components to the reflection registry, pairing string names with
 * pointers to their fields and methods, so that code holding only a name can reach the member.
 */
#include "character/CharacterTypes.h"

#include "character/CustomerReaction.h"
#include "character/EquipVisualComponent.h"
#include "engine/reflect/Registry.h"

namespace quorvel {

// The string is the registered name and need not match the C++ one: "UnloadResourceAsset" runs
// startUnloadResourceAsset, and "SetEquip" runs bindSetEquip. A C++ member can therefore be
// renamed freely if its string stays, while changing a string breaks lookups by the old name.
void registerCharacterTypes(Registry& r) {
    using E = EquipVisualComponent;
    // Before the scene managers: they dress the figure from their own creation step.
    r.type<E>("EquipVisualComponent")
        .field("templateSkinName", &E::templateSkinName)
        .field("equipAsset", &E::equipAsset)
        .field("bShaderColor", &E::bShaderColor)
        .method("setAutoDestroy", &E::setAutoDestroy)
        .method("InitEquip", &E::InitEquip)
        .method("SetEquipAll", &E::SetEquipAll)
        .method("RefreshSkeletonAttachments", &E::RefreshSkeletonAttachments)
        .method("ReStartSkeletonAnimation", &E::ReStartSkeletonAnimation)
        .method("StartSkeletonAnimation", &E::StartSkeletonAnimation)
        .method("setSkin", &E::setSkin)
        .method("UnloadResourceAsset", &E::startUnloadResourceAsset)
        .method("SetEquip", &E::bindSetEquip)
        .method("UnEquip", &E::bindUnEquip)
        .method("ChangeColor", &E::bindChangeColor)
        .method("allChangeColor", &E::bindAllChangeColor)
        .method("shaderChangeColor", &E::bindShaderChangeColor)
        .method("ChangePose", &E::bindChangePose)
        .method("setAnimation", &E::bindSetAnimation)
        .method("addAnimation", &E::bindAddAnimation)
        .executionOrder(-200);
    // The -200 above belongs to the other type's chain; this one sets no execution order, so
    // nothing here fixes when it runs relative to EquipVisualComponent.
    r.type<CustomerReaction>("CustomerReaction")
        .field("track", &CustomerReaction::track)
        .field("fade", &CustomerReaction::fade)
        .field("tapReaction", &CustomerReaction::tapReaction)
        .field("reactToTaps", &CustomerReaction::reactToTaps)
        .method("react", &CustomerReaction::react);
}

}  // namespace quorvel
