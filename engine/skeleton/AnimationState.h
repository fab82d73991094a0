#pragma once
// Plays a skeleton's animations on numbered tracks (the game uses track 0). Each track shows
// one current entry, fading from the one it replaced over the new entry's mixDuration, with
// a queue of entries behind it.
//
// Per frame: update(dt) advances time and then raises the events of that step; apply() poses a
// skeleton. Events:
//   complete — a non-looping entry reached its duration (once), or a looping entry finished
//              a loop (at the end of every loop, several times in one update if dt spans them);
//   end      — an entry stopped being current: replaced, cleared, or handed over to the next
//              queued entry. Queued entries dropped before they start raise nothing.
// Listeners run after the state is consistent and may call setAnimation / addAnimation /
// clearTrack; the events those cause are raised after the ones already pending. Do not
// destroy the AnimationState from a listener.

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace quorvel {

class TrackEntry {
public:
    using Callback = std::function<void(TrackEntry&)>;

    // Made by AnimationState.
    TrackEntry(std::shared_ptr<const SkeletonClip> clip, int track, bool loop);

    const SkeletonClip& animation() const { return *clip_; }
    const std::string& name() const { return clip_->name; }
    int trackIndex() const { return track_; }

    bool loop = false;
    float mixDuration = 0;  // seconds of crossfade from the entry this one replaces
    float trackTime = 0;    // seconds since it started, already scaled by timeScale
    float timeScale = 1;    // 0 freezes the entry where it is
    // How much of the entry shows over the tracks below it (0 to 1): bones and colours blend
    // from their pose beneath; attachments switch once it is more than half shown. On track 0
    // the pose beneath is the setup pose.
    float alpha = 1;
    // Per-entry listeners, raised before the state's.
    Callback onComplete;
    Callback onEnd;

    // Time within the animation: wraps when looping, holds the last frame otherwise.
    float animationTime() const;
    // For a queued entry: the track time of the entry before it at which it starts.
    float startTime() const { return startAt_; }

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonClip> clip_;  // keeps the data alive
    int track_ = 0;
    float startAt_ = 0;
    bool completedOnce_ = false;
    std::shared_ptr<TrackEntry> next_;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    using Callback = TrackEntry::Callback;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *data_; }

    // Replaces what plays on the track and drops its queue. nullptr (and no change) when the
    // data has no animation of that name or the track is negative.
    TrackEntryPtr setAnimation(int track, std::string_view name, bool loop);
    // Queues behind the last entry of the track: it starts `delay` seconds after that entry
    // completes (for a looping one, at the end of the loop it is in), carrying any overshoot.
    // On an empty track it starts at once. nullptr on an unknown name.
    TrackEntryPtr addAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntryPtr current(int track) const;
    void clearTrack(int track);
    void clearTracks();

    float timeScale = 1;   // multiplies every update's dt
    float defaultMix = 0;  // mixDuration of new entries

    void update(float dt);
    // Poses the skeleton: bones from the setup pose plus the animations' offsets, slots only
    // where an animation has timelines for them. Tracks apply in order, later ones on top.
    void apply(Skeleton& skeleton);

    // Listeners for every entry; returns an id for removeListener.
    int onComplete(Callback fn);
    int onEnd(Callback fn);
    void removeListener(int id);

private:
    enum class EventKind : uint8_t { Complete, End };
    struct Event {
        EventKind kind;
        TrackEntryPtr entry;
    };
    struct Listener {
        int id;
        EventKind kind;
        std::shared_ptr<Callback> fn;  // reset when removed during dispatch
    };
    struct Track {
        TrackEntryPtr current;
        TrackEntryPtr from;  // fading out
        float mixTime = 0;
    };
    struct BonePose {
        float rotation = 0, x = 0, y = 0, scaleX = 1, scaleY = 1;
        uint8_t channels = 0;  // kRotate | kTranslate | kScale: which the timeline keys
    };

    Track* track(int index);
    TrackEntryPtr makeEntry(int track, std::string_view name, bool loop);
    void advance(Track& track, float dt);
    void queueCompletions(TrackEntryPtr& entry, float from, float to);
    void dropQueue(TrackEntry& entry);
    void applyTrack(const Track& track, Skeleton& skeleton);
    int addListener(EventKind kind, Callback fn);
    void drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    bool draining_ = false;

    // Scratch for apply(), sized once per skeleton.
    std::vector<BonePose> poseTo_, poseFrom_;
    std::vector<uint8_t> boneMarks_, slotMarks_;
    std::vector<int> touched_;
    std::vector<Color> colorTo_, colorFrom_;
};

}  // namespace quorvel
