// Reading and validating skeleton files.

#include "engine/skeleton/SkeletonData.h"

#include <sstream>

namespace quorvel {

namespace {

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// A stream prints up to six significant digits without trailing zeros, so the float 0.3, widened
// to double, appears in a message as 0.3.
std::string num(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// Returns a pointer into `obj`, good only while the document stays unchanged. A key that holds
// null still gives a pointer; nullptr means the key is absent or `obj` is no object. Callers use
// that difference to tell "nothing" from "not written".
const Json* member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

struct EaseName {
    KeyEase ease;
    const char* name;
};
// ease() looks names up here, but its error message spells them out by hand, so a new ease has to
// be added in both places.
constexpr EaseName kEases[] = {
    {KeyEase::Linear, "linear"},       {KeyEase::EaseIn, "easeIn"}, {KeyEase::EaseOut, "easeOut"},
    {KeyEase::EaseInOut, "easeInOut"}, {KeyEase::Step, "step"},
};

// Walks one document from the outside in and appends what it reads to the SkeletonData behind
// `d_`. Problems go to `r_`, whose failure state lasts through the walk, so a method may hand back
// an unusable value after a failure and r_.ok() has to be asked before the result counts. Names
// become indices as they are met, so whatever an item refers to must already be in `d_`. Each
// document gets its own Loader.
class Loader {
public:
    explicit Loader(const std::string& file) : r_(file) {}

    std::shared_ptr<SkeletonData> load(const Json& doc, DataError& err) {
        auto data = std::make_shared<SkeletonData>();
        // `d_` owns nothing; the local `data` keeps the object alive during the walk.
        d_ = data.get();
        if (r_.expectObject(doc, "") &&
            r_.onlyKeys(doc, "", {"bones", "slots", "skins", "animations", "animationFiles"})) {
            // Sections are read in order of dependence, whatever their order in the file: slots
            // look up bones, skins look up slots, and animations look up both. Moving one ahead of
            // what it needs would turn valid names into "unknown" errors. Only bones must be
            // present.
            const Json* bones = member(doc, "bones");
            if (!bones)
                r_.fail("/bones", "missing; expected an array of bones");
            else
                readBones(*bones, "/bones");
            if (const Json* slots = member(doc, "slots")) readSlots(*slots, "/slots");
            if (const Json* skins = member(doc, "skins")) readSkins(*skins, "/skins");
            if (const Json* anims = member(doc, "animations"))
                readAnimations(*anims, "/animations");
            if (const Json* files = member(doc, "animationFiles"))
                readFileNames(*files, "/animationFiles");
        }
        // The section readers return no status, so this one check decides for all of them. On
        // failure the partly filled data goes away with `data` and the caller never sees it.
        if (!r_.ok()) {
            err = r_.error();
            return nullptr;
        }
        return data;
    }

    // A file of further animations for `data`: { "animations": { ... } }.
    bool loadMore(SkeletonData& data, const Json& doc, DataError& err) {
        // Here the target belongs to the caller and is changed in place. Animations read before a
        // failing one stay in it, so after false the data should be dropped, as loadSkeletonAsset
        // does.
        d_ = &data;
        if (r_.expectObject(doc, "") && r_.onlyKeys(doc, "", {"animations"})) {
            if (const Json* anims = member(doc, "animations"))
                readAnimations(*anims, "/animations");
            else
                r_.fail("/animations", "missing; expected an object of animations");
        }
        if (!r_.ok()) err = r_.error();
        return r_.ok();
    }

private:
    JsonReader r_;
    SkeletonData* d_ = nullptr;

    float f(const Json& j, const std::string& p, const char* key, float def) {
        return static_cast<float>(r_.number(j, p, key, def));
    }

    // A non-empty name under `key`, not yet used by an earlier item.
    template <class Items>
    std::string uniqueName(const Json& j, const std::string& p, const Items& earlier,
                           const char* what) {
        // Must run before the new item is pushed to `earlier`, or the item would find its own name
        // and count as a duplicate.
        std::string name = r_.string(j, p, "name");
        if (!r_.ok()) return name;
        if (name.empty()) r_.fail(JsonReader::child(p, "name"), "expected a non-empty name");
        for (const auto& e : earlier)
            if (e.name == name)
                r_.fail(JsonReader::child(p, "name"),
                        std::string("duplicate ") + what + " name " + inQuotes(name));
        return name;
    }

    void readBones(const Json& j, const std::string& p) {
        if (!r_.expectArray(j, p)) return;
        // The r_.ok() test ends the loop after a bad bone. That bone may already have been pushed,
        // but load() then discards the whole result.
        for (size_t i = 0; i < j.size() && r_.ok(); ++i) {
            const Json& b = j[i];
            std::string bp = JsonReader::child(p, i);
            if (!r_.expectObject(b, bp) ||
                !r_.onlyKeys(b, bp, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}))
                return;
            BoneData bone;
            // Each pass that goes on pushes exactly one bone, so this index is also the bone's
            // position in `d_->bones`.
            bone.index = static_cast<int>(i);
            bone.name = uniqueName(b, bp, d_->bones, "bone");
            if (member(b, "parent")) {
                std::string parent = r_.string(b, bp, "parent");
                if (!r_.ok()) return;
                // Only earlier bones are in `d_` at this point, so a parent that is found has a
                // lower index than its child. That keeps parents before children and rules out
                // cycles.
                bone.parent = d_->findBone(parent);
                if (bone.parent < 0) {
                    // The rest of the array is scanned just to choose the message. With "arm"
                    // (parent "body") listed before "body", the scan finds "body" later and
                    // reports the order; a name found nowhere is reported as unknown. Starting at
                    // `i` means a bone naming itself as parent gets the order message too.
                    bool later = false;
                    for (size_t k = i; k < j.size(); ++k)
                        later = later || (j[k].is_object() && j[k].value("name", Json()) == parent);
                    r_.fail(JsonReader::child(bp, "parent"),
                            later ? "bone " + inQuotes(parent) + " must come before its children"
                                  : "unknown bone " + inQuotes(parent));
                }
            }
            bone.x = f(b, bp, "x", 0);
            bone.y = f(b, bp, "y", 0);
            bone.rotation = f(b, bp, "rotation", 0);
            // Scale defaults to 1 and the other pose values to 0, so a bone with only a name sits
            // exactly on its parent.
            bone.scaleX = f(b, bp, "scaleX", 1);
            bone.scaleY = f(b, bp, "scaleY", 1);
            d_->bones.push_back(std::move(bone));
        }
    }

    // A string, or null for "nothing".
    std::string nameOrNull(const Json& j, const std::string& p) {
        // Null and "" both come out as the empty name, which slots and attachment keys use for
        // showing nothing.
        if (j.is_null()) return {};
        if (!j.is_string()) return r_.fail(p, "expected an attachment name or null"), "";
        return j.get<std::string>();
    }

    // Accepts three or four numbers, with alpha 1 when it is left out: [0.5, 0.2, 0.1] gives (0.5,
    // 0.2, 0.1, 1). Without `required` a missing colour is opaque white. Colour keys pass true,
    // and the check has to come first because the fallback would otherwise hide the missing value.
    Color color(const Json& j, const std::string& p, const char* key, bool required) {
        if (required && !member(j, key))
            return r_.fail(JsonReader::child(p, key), "missing; expected [r, g, b, a]"), Color();
        auto c = r_.numbers(j, p, key, 3, 4, {1, 1, 1, 1});
        if (!r_.ok()) return {};
        auto at = [&](size_t k) { return k < c.size() ? static_cast<float>(c[k]) : 1.0f; };
        return {at(0), at(1), at(2), at(3)};
    }

    void readSlots(const Json& j, const std::string& p) {
        if (!r_.expectArray(j, p)) return;
        for (size_t i = 0; i < j.size() && r_.ok(); ++i) {
            const Json& s = j[i];
            std::string sp = JsonReader::child(p, i);
            if (!r_.expectObject(s, sp) ||
                !r_.onlyKeys(s, sp, {"name", "bone", "attachment", "color"}))
                return;
            SlotData slot;
            // The position in the file is both the slot's index and its place in the setup draw
            // order, so reordering slots in the file changes what covers what.
            slot.index = static_cast<int>(i);
            slot.name = uniqueName(s, sp, d_->slots, "slot");
            std::string bone = r_.string(s, sp, "bone");
            if (!r_.ok()) return;
            slot.bone = d_->findBone(bone);
            if (slot.bone < 0)
                r_.fail(JsonReader::child(sp, "bone"), "unknown bone " + inQuotes(bone));
            // Leaving the key out and writing null mean the same here. The name is not checked
            // against any skin, since skins are read after the slots.
            if (const Json* a = member(s, "attachment"))
                slot.attachmentName = nameOrNull(*a, JsonReader::child(sp, "attachment"));
            slot.color = color(s, sp, "color", false);
            d_->slots.push_back(std::move(slot));
        }
    }

    // A skin is an object of slots, each an object of attachments by name. Slot names are turned
    // into indices here, and a skin joins the data only once all its entries have been read
    // without error.
    void readSkins(const Json& j, const std::string& p) {
        if (!r_.expectObject(j, p)) return;
        for (const auto& [skinName, skinJson] : j.items()) {
            std::string sp = JsonReader::child(p, skinName);
            if (!r_.expectObject(skinJson, sp)) return;
            auto skin = std::make_shared<Skin>(skinName);
            for (const auto& [slotName, slotJson] : skinJson.items()) {
                std::string slp = JsonReader::child(sp, slotName);
                int slot = d_->findSlot(slotName);
                if (slot < 0) {
                    r_.fail(slp, "unknown slot " + inQuotes(slotName));
                    return;
                }
                if (!r_.expectObject(slotJson, slp)) return;
                for (const auto& [attName, attJson] : slotJson.items()) {
                    auto a = readAttachment(attJson, JsonReader::child(slp, attName), attName);
                    // readAttachment may return nullptr or an attachment with a bad size after a
                    // failure, so this check must come before the entry is stored.
                    if (!r_.ok()) return;
                    skin->setAttachment(slot, attName, std::move(a));
                }
            }
            d_->skins.push_back(std::move(skin));
        }
    }

    AttachmentPtr readAttachment(const Json& j, const std::string& p, const std::string& name) {
        if (!r_.expectObject(j, p) ||
            !r_.onlyKeys(j, p,
                         {"sprite", "x", "y", "rotation", "scaleX", "scaleY", "width", "height"}))
            return nullptr;
        auto a = std::make_shared<RegionAttachment>();
        a->name = name;
        a->spritePath = r_.string(j, p, "sprite");
        a->x = f(j, p, "x", 0);
        a->y = f(j, p, "y", 0);
        a->rotation = f(j, p, "rotation", 0);
        a->scaleX = f(j, p, "scaleX", 1);
        a->scaleY = f(j, p, "scaleY", 1);
        // 0 stands for "no size given" and is replaced from the sprite in resolveSprites, each
        // side on its own: a written width of 80 with no height keeps 80 and takes only the height
        // from the picture. Writing 0 has the same effect as leaving the key out, which is why
        // only negative sizes are refused.
        a->width = f(j, p, "width", 0);
        a->height = f(j, p, "height", 0);
        if (a->width < 0) r_.fail(JsonReader::child(p, "width"), "expected a size of at least 0");
        if (a->height < 0) r_.fail(JsonReader::child(p, "height"), "expected a size of at least 0");
        return a;
    }

    void readFileNames(const Json& j, const std::string& p) {
        if (!r_.expectArray(j, p)) return;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string ip = JsonReader::child(p, i);
            if (!r_.isString(j[i], ip)) return;
            std::string name = j[i].get<std::string>();
            // loadSkeletonAsset builds "skeletons/" + name + ".json" from this, so the entry has
            // to be a bare name: "walk" is accepted, while "extra/walk" and "../walk" are refused.
            // Any ".." is refused, even inside a name such as "a..b". The file itself is not
            // opened here.
            if (name.empty() || name.find('/') != std::string::npos ||
                name.find("..") != std::string::npos) {
                r_.fail(ip, "expected the name of a file beside the skeleton");
                return;
            }
            d_->animationFiles.push_back(std::move(name));
        }
    }

    void readAnimations(const Json& j, const std::string& p) {
        if (!r_.expectObject(j, p)) return;
        for (const auto& [name, a] : j.items()) {
            std::string ap = JsonReader::child(p, name);
            // Keys within one JSON object are already distinct, so this mainly catches a further
            // file that repeats a name from the main file or from one read before it.
            if (d_->findAnimation(name)) {
                r_.fail(ap, "duplicate animation name " + inQuotes(name));
                return;
            }
            if (!r_.expectObject(a, ap) || !r_.onlyKeys(a, ap, {"duration", "bones", "slots"}))
                return;
            SkeletonClip clip;
            clip.name = name;
            // Must be reset for each animation, or a short one would inherit the last key time of
            // a longer one before it.
            lastKey_ = 0;
            if (const Json* b = member(a, "bones")) readBoneTimelines(*b, ap + "/bones", clip);
            if (const Json* s = member(a, "slots")) readSlotTimelines(*s, ap + "/slots", clip);
            // Has to follow both timeline readers, because they raise `lastKey_`, the default
            // duration. With the last bone key at 0.8 and the last slot key at 1.1, an animation
            // without a written duration lasts 1.1; one without keys lasts 0.
            clip.duration = f(a, ap, "duration", lastKey_);
            if (clip.duration < 0)
                r_.fail(JsonReader::child(ap, "duration"), "expected a duration of at least 0");
            if (!r_.ok()) return;
            d_->animations.push_back(std::move(clip));
        }
    }

    float lastKey_ = 0;  // latest key time of the animation being read

    // Reads the common part of a key; returns false once anything is wrong.
    bool keyStart(const Json& k, const std::string& kp, std::initializer_list<const char*> keys,
                  float prevTime, float& time) {
        if (!r_.expectObject(k, kp) || !r_.onlyKeys(k, kp, keys)) return false;
        time = static_cast<float>(r_.number(k, kp, "time"));
        if (!r_.ok()) return false;
        if (time < 0)
            return r_.fail(JsonReader::child(kp, "time"), "expected a time of at least 0");
        // Equal times are allowed, which lets a value jump at one moment. Times 0, 0.5, 0.5 pass;
        // a following 0.4 fails with "keys out of order: 0.4 comes after 0.5".
        if (time < prevTime)
            return r_.fail(JsonReader::child(kp, "time"),
                           "keys out of order: " + num(time) + " comes after " + num(prevTime));
        // Takes the maximum because order holds only within one array of keys, while this value
        // spans all the tracks of the animation.
        lastKey_ = std::max(lastKey_, time);
        return true;
    }

    KeyEase ease(const Json& k, const std::string& kp) {
        std::string e = r_.string(k, kp, "ease", "linear");
        for (const auto& n : kEases)
            if (e == n.name) return n.ease;
        r_.fail(JsonReader::child(kp, "ease"),
                "unknown ease " + inQuotes(e) +
                    " (expected one of: linear, easeIn, easeOut, easeInOut, step)");
        return KeyEase::Linear;
    }

    // Walks an array of keys, calling read(key, path, time) for each.
    template <class Fn>
    void keys(const Json& j, const std::string& p, std::initializer_list<const char*> allowed,
              Fn read) {
        // The time is checked before `read` sees the key, so the callbacks only add their own
        // values and can append without sorting. `prev` starts at 0 for each array, so tracks are
        // ordered independently of one another. The first failure ends the walk.
        if (!r_.expectArray(j, p)) return;
        float prev = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string kp = JsonReader::child(p, i);
            float time = 0;
            if (!keyStart(j[i], kp, allowed, prev, time)) return;
            read(j[i], kp, time);
            if (!r_.ok()) return;
            prev = time;
        }
    }

    // `def` is the value that changes nothing: 0 for translate, which is an offset, and 1 for
    // scale, which is a factor. An axis left out takes `def`, not the previous key's value, so a
    // scale key with only x = 2 reads as (2, 1).
    void readVec2Keys(const Json& j, const std::string& p, float def, std::vector<Vec2Key>& out) {
        keys(j, p, {"time", "x", "y", "ease"}, [&](const Json& k, const std::string& kp, float t) {
            out.push_back({t, {f(k, kp, "x", def), f(k, kp, "y", def)}, ease(k, kp)});
        });
    }

    void readBoneTimelines(const Json& j, const std::string& p, SkeletonClip& clip) {
        if (!r_.expectObject(j, p)) return;
        for (const auto& [boneName, tj] : j.items()) {
            std::string bp = JsonReader::child(p, boneName);
            BoneTimeline tl;
            tl.bone = d_->findBone(boneName);
            if (tl.bone < 0) {
                r_.fail(bp, "unknown bone " + inQuotes(boneName));
                return;
            }
            if (!r_.expectObject(tj, bp) || !r_.onlyKeys(tj, bp, {"rotate", "translate", "scale"}))
                return;
            if (const Json* rot = member(tj, "rotate"))
                keys(*rot, bp + "/rotate", {"time", "value", "ease"},
                     [&](const Json& k, const std::string& kp, float t) {
                         float v = static_cast<float>(r_.number(k, kp, "value"));
                         // A key with an unknown ease is still pushed, but keys() stops right
                         // after it and the timeline is then dropped.
                         tl.rotate.push_back({t, v, ease(k, kp)});
                     });
            if (const Json* tr = member(tj, "translate"))
                readVec2Keys(*tr, bp + "/translate", 0, tl.translate);
            if (const Json* sc = member(tj, "scale")) readVec2Keys(*sc, bp + "/scale", 1, tl.scale);
            // The lambdas cannot return a failure from here, so it is picked up from `r_` before
            // the timeline joins the clip.
            if (!r_.ok()) return;
            clip.bones.push_back(std::move(tl));
        }
        // JSON objects are walked in the container's order, not in bone order, so the sort is what
        // makes SkeletonClip's "by bone index" true. A bone appears at most once, as its name is
        // the object key, so ties do not arise.
        std::sort(clip.bones.begin(), clip.bones.end(),
                  [](const BoneTimeline& a, const BoneTimeline& b) { return a.bone < b.bone; });
    }

    void readSlotTimelines(const Json& j, const std::string& p, SkeletonClip& clip) {
        if (!r_.expectObject(j, p)) return;
        for (const auto& [slotName, tj] : j.items()) {
            std::string sp = JsonReader::child(p, slotName);
            SlotTimeline tl;
            tl.slot = d_->findSlot(slotName);
            if (tl.slot < 0) {
                r_.fail(sp, "unknown slot " + inQuotes(slotName));
                return;
            }
            if (!r_.expectObject(tj, sp) || !r_.onlyKeys(tj, sp, {"attachment", "color"})) return;
            if (const Json* at = member(tj, "attachment"))
                keys(
                    *at, sp + "/attachment", {"time", "name"},
                    [&](const Json& k, const std::string& kp, float t) {
                        // An explicit null hides the slot from this time on, so a forgotten name
                        // must not be read as null; hence the separate check for a missing key.
                        // These keys take no "ease", since a name cannot be blended.
                        const Json* n = member(k, "name");
                        if (!n) {
                            r_.fail(JsonReader::child(kp, "name"),
                                    "missing; expected an attachment name or null");
                            return;
                        }
                        tl.attachment.push_back({t, nameOrNull(*n, JsonReader::child(kp, "name"))});
                    });
            if (const Json* co = member(tj, "color"))
                keys(*co, sp + "/color", {"time", "color", "ease"},
                     [&](const Json& k, const std::string& kp, float t) {
                         // Every colour key has to write its colour, unlike a slot's setup colour,
                         // which may be left out.
                         tl.color.push_back({t, color(k, kp, "color", true), ease(k, kp)});
                     });
            if (!r_.ok()) return;
            clip.slots.push_back(std::move(tl));
        }
        // Same reason as for the bone timelines: the clip promises slot index order, which the
        // JSON object does not give.
        std::sort(clip.slots.begin(), clip.slots.end(),
                  [](const SlotTimeline& a, const SlotTimeline& b) { return a.slot < b.slot; });
    }
};

}  // namespace

std::shared_ptr<SkeletonData> loadSkeletonData(const Json& doc, const std::string& file,
                                               DataError& err) {
    return Loader(file).load(doc, err);
}

// Bones and slots come from `data`, so it must already have been filled by loadSkeletonData.
bool loadSkeletonAnimations(SkeletonData& data, const Json& doc, const std::string& file,
                            DataError& err) {
    return Loader(file).loadMore(data, doc, err);
}

// Reads just the one file: names under "animationFiles" are listed in the result but their
// animations are not loaded, and sprites stay unresolved. Errors carry `displayName` instead of
// the path on disk.
std::shared_ptr<SkeletonData> loadSkeletonDataFile(const std::string& path,
                                                   const std::string& displayName, DataError& err) {
    auto doc = loadJsonFile(path, displayName, err);
    if (!doc) return nullptr;
    return loadSkeletonData(*doc, displayName, err);
}

}  // namespace quorvel
