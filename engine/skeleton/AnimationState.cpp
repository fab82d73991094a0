/*
 * Runs animation entries on tracks, blends them into a skeleton's pose and tells listeners when
 * entries complete or end. update() moves the clocks and hands over to queued entries; apply()
 * reads the resulting times and writes bones and slots, without advancing anything. Changes to a
 * track append to events_, and drain() delivers them once the tracks are consistent, since a
 * listener may change them again. The scratch marks must be all zero between passes, so each pass
 * clears the ones it set.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Bounds for degenerate data (tiny loops, chains of empty entries) meeting a huge dt.
constexpr int kMaxCompletionsPerUpdate = 64;
constexpr int kMaxHandoversPerUpdate = 64;

// Which side of a fade sampled a bone or slot in this pass. Zero also means that its index is not
// in touched_ yet.
constexpr uint8_t kTo = 1, kFrom = 2;
constexpr uint8_t kRotate = 1, kTranslate = 2, kScale = 4;

}  // namespace

TrackEntry::TrackEntry(std::shared_ptr<const SkeletonClip> clip, int track, bool loop_)
    : loop(loop_), clip_(std::move(clip)), track_(track) {}

// With a duration of 2 and trackTime 5, a looping entry gives 1 and any other gives 2. A loop of
// zero duration takes the second path, which avoids fmod by zero.
float TrackEntry::animationTime() const {
    float d = clip_->duration;
    float t = std::max(trackTime, 0.0f);
    if (loop && d > 0) return std::fmod(t, d);
    return std::min(t, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() {
    // Break the queue chains so long queues free without deep recursion.
    for (auto& t : tracks_)
        if (t.current) dropQueue(*t.current);
}

// Creates missing tracks up to the index. Growing may move the whole vector, so a pointer or
// reference to a track must not be used after a call that can add one, drain() included.
AnimationState::Track* AnimationState::track(int index) {
    if (index < 0) return nullptr;
    if (static_cast<size_t>(index) >= tracks_.size())
        tracks_.resize(static_cast<size_t>(index) + 1);
    return &tracks_[static_cast<size_t>(index)];
}

TrackEntryPtr AnimationState::makeEntry(int track, std::string_view name, bool loop) {
    const SkeletonClip* clip = data_->findAnimation(name);
    if (!clip) return nullptr;
    // The clip pointer shares ownership of data_, so an entry held by a caller keeps the whole
    // skeleton data alive.
    auto entry =
        std::make_shared<TrackEntry>(std::shared_ptr<const SkeletonClip>(data_, clip), track, loop);
    entry->mixDuration = defaultMix;
    return entry;
}

// Each step detaches the rest before the node is released, so no destructor runs down the chain.
void AnimationState::dropQueue(TrackEntry& entry) {
    TrackEntryPtr next = std::move(entry.next_);
    while (next)
        next = std::move(next->next_);
}

TrackEntryPtr AnimationState::setAnimation(int index, std::string_view name, bool loop) {
    if (index < 0) return nullptr;
    TrackEntryPtr entry = makeEntry(index, name, loop);
    if (!entry) return nullptr;
    Track& t = *track(index);
    if (t.current) {
        dropQueue(*t.current);
        events_.push_back({EventKind::End, t.current});
    }
    // An older fade still running is cut off here; its entry raised End when it was replaced. A
    // mixDuration of 0 is harmless: applyTrack() then ignores from.
    t.from = std::move(t.current);
    t.mixTime = 0;
    t.current = entry;
    drain();
    return entry;
}

TrackEntryPtr AnimationState::addAnimation(int index, std::string_view name, bool loop,
                                           float delay) {
    if (index < 0) return nullptr;
    TrackEntryPtr entry = makeEntry(index, name, loop);
    if (!entry) return nullptr;
    Track& t = *track(index);
    if (!t.current) {
        t.current = entry;
        t.from.reset();
        t.mixTime = 0;
        return entry;
    }
    TrackEntry* last = t.current.get();
    while (last->next_)
        last = last->next_.get();
    float d = last->clip_->duration;
    float end = d;
    // The end of the loop in progress: with a duration of 2 and trackTime 5 it is (2 + 1) * 2 = 6.
    // Exactly at 4 it is also 6, a full loop away.
    if (last->loop && d > 0) end = (std::floor(std::max(last->trackTime, 0.0f) / d) + 1) * d;
    // A negative delay starts the entry before that end, but not earlier than the present time of
    // the one before it.
    entry->startAt_ = std::max(end + delay, last->trackTime);
    last->next_ = entry;
    return entry;
}

TrackEntryPtr AnimationState::current(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(index)].current;
}

void AnimationState::clearTrack(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(index)];
    if (t.current) {
        dropQueue(*t.current);
        events_.push_back({EventKind::End, std::move(t.current)});
    }
    t = Track{};
    drain();
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (t.current) {
            dropQueue(*t.current);
            events_.push_back({EventKind::End, std::move(t.current)});
        }
        t = Track{};
    }
    drain();
}

void AnimationState::update(float dt) {
    dt *= timeScale;
    for (auto& t : tracks_) {
        if (!t.current) continue;
        if (t.from) {
            // Dropped one update late, so that one apply() has shown the finished fade.
            if (t.mixTime >= t.current->mixDuration) {
                t.from.reset();
            } else {
                // The outgoing entry keeps moving while it fades but raises no Complete. This runs
                // before advance(), so a fade begun there is not given dt twice.
                t.mixTime += dt;
                t.from->trackTime += dt * t.from->timeScale;
            }
        }
        advance(t, dt);
    }
    drain();
}

// Spends dt across as many queued entries as it reaches. With trackTime 5.9, a start at 6 and dt
// 0.3 at normal speed, the old entry stops at 6 and the next gets 0.2. At the hand-over limit the
// remaining time is dropped.
void AnimationState::advance(Track& t, float dt) {
    for (int i = 0; i < kMaxHandoversPerUpdate; ++i) {
        TrackEntryPtr& cur = t.current;
        float prev = cur->trackTime;
        float now = prev + dt * cur->timeScale;
        const TrackEntryPtr& queued = cur->next_;
        if (!queued || now < queued->startAt_) {
            queueCompletions(cur, prev, now);
            cur->trackTime = now;
            return;
        }
        // The queued entry takes over at its start time; the rest of dt is its.
        float at = std::max(queued->startAt_, prev);
        queueCompletions(cur, prev, at);
        // Divides by timeScale to turn track time back into the dt the next entry scales by its
        // own speed.
        float rest = cur->timeScale != 0 ? (now - at) / cur->timeScale : 0;
        cur->trackTime = at;
        // cur and queued refer into t.current, so they must not be read as the old entry from here
        // on.
        TrackEntryPtr old = std::move(t.current);
        t.current = std::move(old->next_);
        events_.push_back({EventKind::End, old});
        t.mixTime = rest;
        t.from = t.current->mixDuration > 0 ? std::move(old) : nullptr;
        dt = rest;
    }
}

void AnimationState::queueCompletions(TrackEntryPtr& entry, float from, float to) {
    // Also leaves when time stands still or runs backwards, so neither raises Complete.
    if (!(to > from)) return;
    float d = entry->clip_->duration;
    if (entry->loop && d > 0) {
        // Loop ends k·d with from < k·d <= to, computed as addAnimation() computes a queued
        // entry's start, so a hand-over at a loop end always counts that loop.
        float base = std::max(from, 0.0f);
        // Starts a loop early in case the division rounded up. For a duration of 2 from 3.9 to
        // 6.1, k starts at 0, 2 is skipped, 4 and 6 count, and 8 ends the search.
        float k = std::max(std::floor(base / d) - 1, 0.0f);
        int n = 0;
        for (int step = 0; step < kMaxCompletionsPerUpdate + 3 && n < kMaxCompletionsPerUpdate;
             ++step) {
            k += 1;
            float end = k * d;
            if (end <= base) continue;
            if (end > to) break;
            ++n;
        }
        for (int i = 0; i < n; ++i)
            events_.push_back({EventKind::Complete, entry});
        if (n > 0) entry->completedOnce_ = true;
    } else if (to >= d && (from < d || !entry->completedOnce_)) {
        // completedOnce_ lets an entry that starts at or past its duration, such as an empty clip,
        // still complete once.
        events_.push_back({EventKind::Complete, entry});
        entry->completedOnce_ = true;
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    // Timelines index bones and slots of our data; another skeleton's would not match.
    if (&skeleton.data() != data_.get()) return;
    skeleton.setBonesToSetupPose();
    size_t bones = skeleton.bones().size(), slots = skeleton.slots().size();
    if (poseTo_.size() != bones) {
        poseTo_.assign(bones, {});
        poseFrom_.assign(bones, {});
        boneMarks_.assign(bones, 0);
    }
    if (colorTo_.size() != slots) {
        colorTo_.assign(slots, {});
        colorFrom_.assign(slots, {});
        slotMarks_.assign(slots, 0);
    }
    touched_.reserve(std::max(bones, slots));
    for (const auto& t : tracks_)
        if (t.current) applyTrack(t, skeleton);
}

void AnimationState::applyTrack(const Track& t, Skeleton& skeleton) {
    const TrackEntry& cur = *t.current;
    const TrackEntry* from = cur.mixDuration > 0 ? t.from.get() : nullptr;
    // Weight of the new entry within the fade: mixTime 0.05 of 0.2 gives 0.25. It is separate from
    // over, which lays the blended result on the tracks beneath.
    float alpha = from ? std::min(1.0f, t.mixTime / cur.mixDuration) : 1;
    const float over = std::clamp(cur.alpha, 0.0f, 1.0f);
    float time = cur.animationTime();
    float fromTime = from ? from->animationTime() : 0;

    auto sampleBones = [&](const SkeletonClip& clip, float at, std::vector<BonePose>& out,
                           uint8_t mark) {
        for (const auto& tl : clip.bones) {
            auto b = static_cast<size_t>(tl.bone);
            Vec2 tr = sampleKeys(tl.translate, at, Vec2{0, 0});
            Vec2 sc = sampleKeys(tl.scale, at, Vec2{1, 1});
            auto channels =
                uint8_t((tl.rotate.empty() ? 0 : kRotate) |
                        (tl.translate.empty() ? 0 : kTranslate) | (tl.scale.empty() ? 0 : kScale));
            out[b] = {sampleKeys(tl.rotate, at, 0.0f), tr.x, tr.y, sc.x, sc.y, channels};
            // Tested before the mark is set, so a bone sampled by both sides is listed once.
            if (!boneMarks_[b]) touched_.push_back(tl.bone);
            boneMarks_[b] |= mark;
        }
    };

    // Bones.
    touched_.clear();
    sampleBones(cur.animation(), time, poseTo_, kTo);
    if (from) sampleBones(from->animation(), fromTime, poseFrom_, kFrom);
    auto& bones = skeleton.bones();
    for (int index : touched_) {
        auto b = static_cast<size_t>(index);
        // A side without a timeline for the bone counts as a neutral offset, so the bone fades
        // from or to its setup pose.
        BonePose p = (boneMarks_[b] & kTo) ? poseTo_[b] : BonePose{};
        uint8_t channels = p.channels;
        if (from) {
            BonePose f = (boneMarks_[b] & kFrom) ? poseFrom_[b] : BonePose{};
            channels |= f.channels;
            // This leaves p.channels at 0, which is why the union of both sides is kept in a
            // local.
            p = {lerp(f.rotation, p.rotation, alpha), lerp(f.x, p.x, alpha), lerp(f.y, p.y, alpha),
                 lerp(f.scaleX, p.scaleX, alpha), lerp(f.scaleY, p.scaleY, alpha)};
        }
        SkeletonBone& bone = bones[b];
        // Over the pose beneath (the tracks applied before this one, or the setup pose), in the
        // channels this track keys; the others stay as they are beneath.
        if (channels & kRotate)
            bone.rotation = lerp(bone.rotation, bone.data->rotation + p.rotation, over);
        if (channels & kTranslate) {
            bone.x = lerp(bone.x, bone.data->x + p.x, over);
            bone.y = lerp(bone.y, bone.data->y + p.y, over);
        }
        // Scale multiplies the setup value where the others add. With setup and beneath at 2, a
        // key of 1.5 and over 0.5, the target is 3 and the result 2.5.
        if (channels & kScale) {
            bone.scaleX = lerp(bone.scaleX, bone.data->scaleX * p.scaleX, over);
            bone.scaleY = lerp(bone.scaleY, bone.data->scaleY * p.scaleY, over);
        }
        boneMarks_[b] = 0;
    }

    // Attachments switch at once to the new entry's.
    auto& slots = skeleton.slots();
    for (const auto& tl : cur.animation().slots) {
        if (tl.attachment.empty() || over <= 0.5f) continue;
        SkeletonSlot& slot = slots[static_cast<size_t>(tl.slot)];
        const AttachmentKey* key = keyAt(tl.attachment, time);
        // Without a key at this time the setup attachment shows; an empty name leaves the slot
        // bare.
        const std::string& name = key ? key->name : slot.data->attachmentName;
        slot.attachment = name.empty() ? nullptr : skeleton.getAttachment(tl.slot, name);
    }

    // Colours fade; a slot only one side animates fades from or to its setup colour.
    touched_.clear();
    auto sampleColors = [&](const SkeletonClip& clip, float at, std::vector<Color>& out,
                            uint8_t mark) {
        for (const auto& tl : clip.slots) {
            if (tl.color.empty()) continue;
            auto s = static_cast<size_t>(tl.slot);
            out[s] = sampleKeys(tl.color, at, Color{});
            if (!slotMarks_[s]) touched_.push_back(tl.slot);
            slotMarks_[s] |= mark;
        }
    };
    sampleColors(cur.animation(), time, colorTo_, kTo);
    if (from) sampleColors(from->animation(), fromTime, colorFrom_, kFrom);
    for (int index : touched_) {
        auto s = static_cast<size_t>(index);
        SkeletonSlot& slot = slots[s];
        Color c = (slotMarks_[s] & kTo) ? colorTo_[s] : slot.data->color;
        if (from) c = lerp((slotMarks_[s] & kFrom) ? colorFrom_[s] : slot.data->color, c, alpha);
        slot.color = lerp(slot.color, c, over);
        slotMarks_[s] = 0;
    }
}

int AnimationState::addListener(EventKind kind, Callback fn) {
    int id = nextListenerId_++;
    listeners_.push_back({id, kind, std::make_shared<Callback>(std::move(fn))});
    return id;
}

int AnimationState::onComplete(Callback fn) {
    return addListener(EventKind::Complete, std::move(fn));
}

int AnimationState::onEnd(Callback fn) {
    return addListener(EventKind::End, std::move(fn));
}

// While events are being delivered the entry is only emptied, because erasing it would shift the
// indices drain() is walking.
void AnimationState::removeListener(int id) {
    for (auto& l : listeners_)
        if (l.id == id) l.fn.reset();
    if (!draining_) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

void AnimationState::drain() {
    if (draining_) return;  // the outer drain reaches the new events
    draining_ = true;
    // Runs on every way out, so a listener that throws does not leave draining_ set and block
    // later events.
    struct Reset {
        AnimationState& s;
        ~Reset() {
            s.events_.clear();
            s.draining_ = false;
            std::erase_if(s.listeners_, [](const Listener& l) { return !l.fn; });
        }
    } reset{*this};
    // By index: listeners may append events and listeners.
    for (size_t i = 0; i < events_.size(); ++i) {
        // A copy, since a listener may grow events_ and move its elements; it also keeps the entry
        // alive.
        Event ev = events_[i];
        TrackEntry& e = *ev.entry;
        Callback own = ev.kind == EventKind::Complete ? e.onComplete : e.onEnd;
        if (own) own(e);
        for (size_t k = 0; k < listeners_.size(); ++k) {
            if (listeners_[k].kind != ev.kind || !listeners_[k].fn) continue;
            // Holds the callback while it runs, even if it removes itself.
            std::shared_ptr<Callback> fn = listeners_[k].fn;
            (*fn)(e);
        }
    }
}

}  // namespace quorvel
