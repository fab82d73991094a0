/*
 * Dresses, tints and poses one skeletal figure by changing its skin, its slots and animation track
 * 0. Awake must succeed first, because it creates the skin and fetches the skeleton data that the
 * equip methods test for before doing any work. An equip passes from SetEquip, which shapes an
 * attachment around a sprite, to Equip, which stores it in the skin, and then to a slot refresh
 * that makes it show. That refresh also resets slot colours, so tints belong after equips. The
 * bind methods parse one text argument, log a warning when it is malformed, and otherwise call the
 * typed method.
 */
#include "character/EquipVisualComponent.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <cstdlib>

namespace quorvel {

namespace {

constexpr float kPoseFramesPerSecond = 30;

// The result starts with one empty field, so it is never empty: "" gives one field, "a/" gives "a"
// and "", and "a/b/c" gives three. Callers compare the size to reject a wrong number of parts.
std::vector<std::string> fields(const std::string& msg) {
    std::vector<std::string> out(1);
    for (char c : msg) {
        if (c == '/')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

bool parseFloat(const std::string& s, float& out) {
    // Without this test empty text would pass, since strtof would stop at the start, which is also
    // the end.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole text must be consumed, so "1.5x" fails. out has been written by then, so callers
    // may use it after a true result and not otherwise.
    return end == s.c_str() + s.size();
}

bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    out = int(v);
    return end == s.c_str() + s.size();
}

// Accepts these four exact spellings; anything else, "True" included, returns false and leaves out
// as it was.
bool parseFlag(const std::string& s, bool& out) {
    if (s == "true" || s == "1") return out = true, true;
    if (s == "false" || s == "0") return out = false, true;
    return false;
}

// "#rrggbb", "#rrggbbaa" or "r,g,b[,a]" with channels 0 to 1.
bool parseColor(const std::string& s, Color& out) {
    // Alpha keeps this 1 when the text names three channels.
    float ch[4] = {1, 1, 1, 1};
    if (!s.empty() && s[0] == '#') {
        if (s.size() != 7 && s.size() != 9) return false;
        // Seven characters give i = 0 to 2 and nine give i = 0 to 3, so ch is never overrun.
        // "#ff8000" becomes 1, about 0.5 and 0.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            char* end = nullptr;
            std::string byte = s.substr(1 + i * 2, 2);
            long v = std::strtol(byte.c_str(), &end, 16);
            if (end != byte.c_str() + 2) return false;
            ch[i] = float(v) / 255.0f;
        }
    } else {
        // Spaces are dropped while splitting, so "1, 0.5, 0" reads the same as "1,0.5,0".
        std::vector<std::string> parts(1);
        for (char c : s) {
            if (c == ',')
                parts.emplace_back();
            else if (c != ' ')
                parts.back() += c;
        }
        // The upper limit also keeps the loop below inside the four entries of ch.
        if (parts.size() < 3 || parts.size() > 4) return false;
        for (size_t i = 0; i < parts.size(); ++i)
            if (!parseFloat(parts[i], ch[i])) return false;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// Returns void so that the bind methods, which are void too, can warn and leave in one return
// statement.
void badArgument(const GameObject& go, const char* method, const std::string& msg,
                 const char* expected) {
    log::warn(go.name + ": " + method + "(\"" + msg + "\"): expected " + expected);
}

}  // namespace

// Null when Awake found no animation component, so callers outside Awake test the result before
// using it.
Skeleton* EquipVisualComponent::skeleton() const {
    return skeletonAnimation ? skeletonAnimation->skeleton() : nullptr;
}

AnimationState* EquipVisualComponent::state() const {
    return skeletonAnimation ? skeletonAnimation->state() : nullptr;
}

void EquipVisualComponent::Awake() {
    skeletonAnimation = gameObject().getComponent<SkeletonAnimation>();
    // Leaving here keeps equipsSkin and skeletonData null, which is what makes Equip, InitEquip
    // and SetEquip return early later on.
    if (!skeletonAnimation || !skeletonAnimation->initialize()) return;
    Skeleton& sk = *skeleton();

    // The template's entries are copied into a skin made for this component, so equips added or
    // cleared here leave the template skin's own table alone. With no template of that name the
    // skin starts empty.
    equipsSkin = std::make_shared<Skin>("Equips");
    if (auto templateSkin = sk.data().findSkin(templateSkinName))
        equipsSkin->copyEntries(*templateSkin);
    sk.setSkin(equipsSkin);
    RefreshSkeletonAttachments();

    skeletonDataAsset = skeletonAnimation->skeletonData;
    skeletonData = skeletonDataAsset->data;

    // The listener holds a handle instead of a bare this, so a completion that arrives after the
    // component is gone does nothing.
    Handle<EquipVisualComponent> self(this);
    completeListener_ = state()->onComplete([self](TrackEntry&) {
        if (self) self->onComplete();
    });

    _renderer = skeletonAnimation;
    _block = MaterialPropertyBlock{};
    _renderer->setPropertyBlock(_block);
}

// The listed equips need the skin and skeleton data that Awake sets up.
void EquipVisualComponent::Start() {
    SetEquipAll();
}

void EquipVisualComponent::OnDestroy() {
    if (AnimationState* s = state()) s->removeListener(completeListener_);
}

// The flag is read when an animation completes, so setAutoDestroy still takes effect after the
// animation has started.
void EquipVisualComponent::onComplete() {
    if (bAutoDestroy) destroy(&gameObject());
}

void EquipVisualComponent::Equip(int slotIndex, const std::string& attachmentName,
                                 AttachmentPtr attachment) {
    if (!equipsSkin) return;
    equipsSkin->setAttachment(slotIndex, attachmentName, std::move(attachment));
    RefreshSkeletonAttachments();
}

void EquipVisualComponent::UnEquip(int slotIndex, const std::string& attachmentName) {
    Skeleton* sk = skeleton();
    if (!sk) return;
    // From whatever the figure wears now: after setSkin that is the data's shared skin.
    if (sk->skin()) sk->skin()->removeAttachment(slotIndex, attachmentName);
    RefreshSkeletonAttachments();
}

// Clearing also drops the entries copied from the template. While this skin is worn, SetEquip then
// finds no attachment to copy a placement from and returns without equipping.
void EquipVisualComponent::InitEquip() {
    if (!equipsSkin) return;
    equipsSkin->clear();
    RefreshSkeletonAttachments();
}

void EquipVisualComponent::SetEquip(const EquipAsset& equip) {
    Skeleton* sk = skeleton();
    if (!sk || !skeletonData) return;
    int slotIndex = skeletonData->findSlot(equip.slot);
    if (slotIndex < 0) return;
    if (!equip.sprite) {
        UnEquip(slotIndex, equip.slot);
        return;
    }
    const std::string& setupName = skeletonData->slots[size_t(slotIndex)].attachmentName;
    // Looks in the skin worn now, under the setup attachment's name. Where that name equals the
    // slot's, a second equip finds the first one's clone and takes its placement from there.
    AttachmentPtr worn = sk->skin() ? sk->skin()->getAttachment(slotIndex, setupName) : nullptr;
    if (!worn) return;  // nothing to place the sprite like
    templateAttachment = worn;
    // Sized from the sprite with its pivot on the placement point; the template's own scale
    // stays behind. Clones draw with the figure's material, like every attachment.
    float scale = 100 / equip.sprite->pixelsPerUnit;  // skeleton pixels
    // A sprite 200 wide at 50 pixels per unit has scale 100 / 50 = 2 and becomes 400 skeleton
    // pixels wide.
    auto clone = worn->remapped(equip.sprite->path(), equip.sprite->width() * scale,
                                equip.sprite->height() * scale, equip.sprite->pivot);
    clone->scaleX = clone->scaleY = 1;
    clone->sprite = equip.sprite;
    // Stored under the slot's name: it shows where the setup attachment carries that name.
    Equip(slotIndex, equip.slot, std::move(clone));
}

void EquipVisualComponent::SetEquipAll() {
    for (const EquipAsset& e : equipAsset)
        SetEquip(e);
    // Every refresh put the slot colours back, so the tints come after all equips.
    for (const EquipAsset& e : equipAsset) {
        // In shader mode each entry writes the same block property, so the last entry's colour is
        // the one that stays.
        if (bShaderColor)
            shaderChangeColor(e.color);
        else
            ChangeColor(e.slot, e.color);
    }
}

// Sets all slots back to their setup pose, which makes them pick up attachments from the current
// skin. It discards colours set by ChangeColor and allChangeColor, so callers must tint again
// afterwards.
void EquipVisualComponent::RefreshSkeletonAttachments() {
    if (Skeleton* sk = skeleton()) sk->setSlotsToSetupPose();
}

void EquipVisualComponent::ChangeColor(const std::string& slotName, Color color) {
    if (Skeleton* sk = skeleton())
        if (SkeletonSlot* slot = sk->findSlot(slotName)) slot->color = color;
}

void EquipVisualComponent::allChangeColor(Color color) {
    if (Skeleton* sk = skeleton())
        for (SkeletonSlot& slot : sk->slots())
            slot.color = color;
}

// The tint lives in the property block and not in the slots, so a slot refresh does not undo it.
void EquipVisualComponent::shaderChangeColor(Color color) {
    _block.setColor(shaderId, color);
    if (_renderer) _renderer->setPropertyBlock(_block);
}

void EquipVisualComponent::ChangePose(const std::string& aniName, float aniFrame) {
    AnimationState* s = state();
    if (!s) return;
    TrackEntryPtr entry = s->setAnimation(0, aniName, false);
    if (!entry) return;
    // No blend from the previous animation, so the requested frame shows by itself. Frame 15 lands
    // at 15 / 30 = 0.5 seconds, and the zero time scale holds it there.
    entry->mixDuration = 0;
    entry->trackTime = aniFrame / kPoseFramesPerSecond;
    entry->timeScale = 0;
}

// Replaces whatever track 0 holds, including a pose frozen by ChangePose, and cuts to the idle
// without a blend.
void EquipVisualComponent::ReStartSkeletonAnimation() {
    if (AnimationState* s = state())
        if (TrackEntryPtr entry = s->setAnimation(0, "idle", true)) entry->mixDuration = 0;
}

// Plays the animation once and queues the looping idle behind it, so the figure does not stay on
// the last frame.
void EquipVisualComponent::StartSkeletonAnimation(const std::string& aniName) {
    AnimationState* s = state();
    if (!s) return;
    s->setAnimation(0, aniName, false);
    s->addAnimation(0, "idle", true, 0);
}

void EquipVisualComponent::setAnimation(const std::string& aniName, bool loop) {
    if (AnimationState* s = state()) s->setAnimation(0, aniName, loop);
}

void EquipVisualComponent::addAnimation(const std::string& aniName, bool loop) {
    if (AnimationState* s = state()) s->addAnimation(0, aniName, loop, 0);
}

void EquipVisualComponent::setSkin(const std::string& skinName) {
    Skeleton* sk = skeleton();
    // When the skeleton does not accept the name, the slots and their tints stay untouched.
    if (!sk || !sk->setSkin(skinName)) return;
    RefreshSkeletonAttachments();
    // Posed again now, so the new skin is in this frame's drawing.
    skeletonAnimation->rebuildNow();
}

Routine EquipVisualComponent::UnloadResourceAsset() {
    co_await EndOfFrame{};
    // Clones wear their sprites directly, so the skeletal runtime keeps no regions or textures
    // of its own to clear; what it caches is the skeleton data, released below.
    co_await EndOfFrame{};
    releaseUnusedSkeletonAssets();
    // Then every picture nothing refers to any more, the released figures' among them.
    World::current()->resources().releaseUnused();
}

void EquipVisualComponent::startUnloadResourceAsset() {
    startCoroutine(UnloadResourceAsset(), "UnloadResourceAsset");
}

// --- bound forms ------------------------------------------------------------------------

void EquipVisualComponent::bindSetEquip(const std::string& msg) {
    // The sprite path has slashes of its own: only the first one ends the slot name.
    size_t cut = msg.find('/');
    EquipAsset e;
    // Without a slash cut is npos and the whole text becomes the slot, with no sprite, which
    // removes the equip. "hat/a/b" gives slot "hat" and path "a/b".
    e.slot = msg.substr(0, cut);
    if (e.slot.empty()) return badArgument(gameObject(), "SetEquip", msg, "\"slot/spritePath\"");
    std::string path = cut == std::string::npos ? "" : msg.substr(cut + 1);
    if (!path.empty()) {
        World* engine = World::current();
        e.sprite = engine ? engine->resources().sprite(path) : nullptr;
        // A sprite that cannot be found must stop here, because SetEquip takes a null sprite as a
        // request to remove the equip.
        if (!e.sprite) return badArgument(gameObject(), "SetEquip", msg, "an existing sprite");
    }
    SetEquip(e);
}

void EquipVisualComponent::bindUnEquip(const std::string& msg) {
    auto f = fields(msg);
    int slot = 0;
    // Exactly two fields are required, so an attachment name with a slash in it is refused.
    if (f.size() != 2 || !parseInt(f[0], slot))
        return badArgument(gameObject(), "UnEquip", msg, "\"slotIndex/attachmentName\"");
    UnEquip(slot, f[1]);
}

void EquipVisualComponent::bindChangeColor(const std::string& msg) {
    auto f = fields(msg);
    Color c;
    if (f.size() != 2 || !parseColor(f[1], c))
        return badArgument(gameObject(), "ChangeColor", msg, "\"slot/colour\"");
    ChangeColor(f[0], c);
}

void EquipVisualComponent::bindAllChangeColor(const std::string& msg) {
    Color c;
    if (!parseColor(msg, c)) return badArgument(gameObject(), "allChangeColor", msg, "a colour");
    allChangeColor(c);
}

void EquipVisualComponent::bindShaderChangeColor(const std::string& msg) {
    Color c;
    if (!parseColor(msg, c)) return badArgument(gameObject(), "shaderChangeColor", msg, "a colour");
    shaderChangeColor(c);
}

// The frame may be fractional: "walk/7.5" holds the pose at 0.25 seconds.
void EquipVisualComponent::bindChangePose(const std::string& msg) {
    auto f = fields(msg);
    float frame = 0;
    if (f.size() != 2 || !parseFloat(f[1], frame))
        return badArgument(gameObject(), "ChangePose", msg, "\"animation/frame\"");
    ChangePose(f[0], frame);
}

void EquipVisualComponent::bindSetAnimation(const std::string& msg) {
    auto f = fields(msg);
    bool loop = false;
    if (f.size() != 2 || !parseFlag(f[1], loop))
        return badArgument(gameObject(), "setAnimation", msg, "\"animation/true|false\"");
    setAnimation(f[0], loop);
}

void EquipVisualComponent::bindAddAnimation(const std::string& msg) {
    auto f = fields(msg);
    bool loop = false;
    if (f.size() != 2 || !parseFlag(f[1], loop))
        return badArgument(gameObject(), "addAnimation", msg, "\"animation/true|false\"");
    addAnimation(f[0], loop);
}

// --- data ---------------------------------------------------------------------------------

bool FieldCodec<EquipVisualComponent::EquipAsset>::read(EquipVisualComponent::EquipAsset& out,
                                                        const Json& j, LoadContext& ctx,
                                                        const std::string& path) {
    if (!j.is_object())
        return ctx.fail(path, "expected an equip { \"slot\", \"sprite\", \"color\" }");
    // Unknown keys fail the load, so a misspelt optional field is reported instead of silently
    // falling back to its default.
    for (const auto& [key, value] : j.items())
        if (key != "slot" && key != "sprite" && key != "color")
            return ctx.fail(JsonReader::child(path, key),
                            "unknown field (expected one of: slot, sprite, color)");
    // Values are read into a local, so out is unchanged when any field fails. A missing sprite
    // stays null, which SetEquip treats as a removal, and a missing color stays white.
    EquipVisualComponent::EquipAsset e;
    if (!j.contains("slot")) return ctx.fail(path + "/slot", "missing; expected a slot name");
    if (!FieldCodec<std::string>::read(e.slot, j.at("slot"), ctx, path + "/slot")) return false;
    if (j.contains("sprite") &&
        !FieldCodec<SpritePtr>::read(e.sprite, j.at("sprite"), ctx, path + "/sprite"))
        return false;
    if (j.contains("color") &&
        !FieldCodec<Color>::read(e.color, j.at("color"), ctx, path + "/color"))
        return false;
    out = std::move(e);
    return true;
}

}  // namespace quorvel
