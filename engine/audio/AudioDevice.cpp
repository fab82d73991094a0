/*
 * Keeps the state of every sound source and passes each change on to a backend through virtual
 * hooks. A call on a source looks it up by id, updates its state, runs the matching hook if there
 * is one and logs the result, and an unknown id ends the call before any of that. update() moves
 * the clock on and asks the backend what still sounds, which is how ended clips and one-shots
 * leave the state. Clips are shared pointers held by the sources and by a cache, and
 * releaseUnused() trims the cache.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"

namespace quorvel {

const char* toString(AudioAction action) {
    switch (action) {
        case AudioAction::Play:
            return "Play";
        case AudioAction::PlayOneShot:
            return "PlayOneShot";
        case AudioAction::Stop:
            return "Stop";
        case AudioAction::Pause:
            return "Pause";
        case AudioAction::Resume:
            return "Resume";
        case AudioAction::SetVolume:
            return "SetVolume";
        case AudioAction::SetPitch:
            return "SetPitch";
        case AudioAction::SetLoop:
            return "SetLoop";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new action is not handled.
    return "?";
}

std::string AudioLogEntry::str() const {
    char numbers[64];
    // A source without a clip leaves out the name and its space: "effect Stop loop=0 volume=0.5
    // pitch=1".
    std::snprintf(numbers, sizeof numbers, " loop=%d volume=%g pitch=%g", loop ? 1 : 0,
                  double(volume), double(pitch));
    return source + " " + toString(action) + (clip.empty() ? "" : " " + clip) + numbers;
}

std::unique_ptr<AudioDevice> AudioDevice::create(bool headless, const WarningSink& warn) {
    // Headless runs return here, before any attempt to open the mixer.
    if (headless) return std::make_unique<SilentAudioDevice>();
    DataError error;
    if (auto mixer = MixerAudioDevice::open(error)) return mixer;
    const std::string line = "no sound device (" + error.str() + "), sound is off";
    if (warn) {
        warn(line);
    } else {
        std::fprintf(stderr, "warning: %s\n", line.c_str());
    }
    return std::make_unique<SilentAudioDevice>();
}

AudioDevice::~AudioDevice() = default;

SourceId AudioDevice::createSource(const std::string& name) {
    // Counts up from 1, so 0 stays free to mean kNoSource.
    const SourceId id = nextId_++;
    sources_[id].name = name;
    backendCreate(id);
    return id;
}

void AudioDevice::destroySource(SourceId id) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    // Silence first: the state holds the last references to the clips being played.
    backendDestroy(id);
    sources_.erase(it);
}

void AudioDevice::play(SourceId id, const AudioClipPtr& clip, bool loop) {
    AudioSourceState* s = find(id);
    if (!s || !clip) return;
    const AudioClipPtr previous = s->clip;  // kept alive until the backend has let go of it
    s->clip = clip;
    s->loop = loop;
    s->playing = true;
    s->paused = false;
    // Position and length are both in real seconds, not clip seconds: a 3 s clip at pitch 1.5 gets
    // length 2. setPitch() keeps the pitch at 0.1 or more, so the division below cannot be by
    // zero.
    s->position = 0;
    // An empty clip ends at once, looping or not.
    s->length = loop && clip->duration > 0 ? std::numeric_limits<double>::infinity()
                                           : clip->duration / s->pitch;
    backendPlay(id, *s);
    record(*s, AudioAction::Play, clip->name);
}

void AudioDevice::playOneShot(SourceId id, const AudioClipPtr& clip) {
    AudioSourceState* s = find(id);
    if (!s || !clip) return;
    // The end is fixed at the pitch of this moment; a later setPitch() does not move it. At clock
    // 10, a 3 s clip at pitch 2 ends at 11.5.
    OneShotState shot{clip, 0, clock_, clock_ + clip->duration / s->pitch};
    // Holds the clip of a replaced one-shot until the backend has taken the new one, as play()
    // does with the previous clip.
    AudioClipPtr replaced;
    if (int(s->oneShots.size()) >= kOneShotsPerSource) {
        // Oldest first in the list.
        shot.slot = s->oneShots.front().slot;
        replaced = s->oneShots.front().clip;
        s->oneShots.erase(s->oneShots.begin());
    } else {
        // Takes the lowest free slot: with 0 and 2 in use it gives 1. Fewer than
        // kOneShotsPerSource are listed here, so one is free. One-shots that ended since the last
        // update() are still listed and still hold their slots.
        for (int slot = 0; slot < kOneShotsPerSource; ++slot) {
            const bool used = std::any_of(s->oneShots.begin(), s->oneShots.end(),
                                          [&](const OneShotState& o) { return o.slot == slot; });
            if (!used) {
                shot.slot = slot;
                break;
            }
        }
    }
    // Appending keeps the list oldest first, which the replacement above relies on.
    s->oneShots.push_back(shot);
    backendPlayOneShot(id, *s, s->oneShots.back());
    record(*s, AudioAction::PlayOneShot, clip->name);
}

void AudioDevice::stop(SourceId id) {
    AudioSourceState* s = find(id);
    if (!s) return;
    // Told while the one-shot list still holds its clips; clearing the list first could drop the
    // last reference to a clip that is still sounding.
    backendStop(id);
    s->playing = false;
    s->paused = false;
    s->position = 0;
    s->oneShots.clear();
    record(*s, AudioAction::Stop, s->clip ? s->clip->name : "");
}

void AudioDevice::pause(SourceId id) {
    AudioSourceState* s = find(id);
    if (!s) return;
    // A second pause, or one with nothing playing, changes nothing but is still logged.
    if (s->playing && !s->paused) {
        s->paused = true;
        backendPause(id);
    }
    record(*s, AudioAction::Pause, s->clip ? s->clip->name : "");
}

void AudioDevice::resume(SourceId id) {
    AudioSourceState* s = find(id);
    if (!s) return;
    if (s->paused) {
        s->paused = false;
        backendResume(id);
    }
    record(*s, AudioAction::Resume, s->clip ? s->clip->name : "");
}

void AudioDevice::setVolume(SourceId id, float volume) {
    AudioSourceState* s = find(id);
    if (!s) return;
    // NaN is tested first because clamp would let it through; it becomes silence.
    s->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    backendSetVolume(id, s->volume);
    record(*s, AudioAction::SetVolume, s->clip ? s->clip->name : "");
}

void AudioDevice::setPitch(SourceId id, float pitch) {
    AudioSourceState* s = find(id);
    if (!s) return;
    // NaN falls back to normal speed. No hook is called, since the pitch is only read when a clip
    // or one-shot starts.
    s->pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.1f, 4.0f);
    record(*s, AudioAction::SetPitch, s->clip ? s->clip->name : "");
}

void AudioDevice::setLoop(SourceId id, bool loop) {
    AudioSourceState* s = find(id);
    if (!s) return;
    // The length of the current play is left as it was.
    s->loop = loop;
    record(*s, AudioAction::SetLoop, s->clip ? s->clip->name : "");
}

bool AudioDevice::isPlaying(SourceId id) const {
    const AudioSourceState* s = source(id);
    return s && s->playing && !s->paused;
}

bool AudioDevice::isPaused(SourceId id) const {
    const AudioSourceState* s = source(id);
    return s && s->paused;
}

// The pointer stays good until the source is removed, as map entries do not move when others come
// and go.
const AudioSourceState* AudioDevice::source(SourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

AudioSourceState* AudioDevice::find(SourceId id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

void AudioDevice::update(double dt) {
    // Written this way round so that NaN, too, becomes 0; the clock never runs backwards.
    if (!(dt > 0)) dt = 0;
    clock_ += dt;
    for (auto& [id, s] : sources_) {
        if (s.playing && !s.paused) {
            s.position += dt;
            if (!backendClipActive(id, s)) {
                // The clip stays assigned after it ends, so its reference keeps it in the cache
                // through releaseUnused().
                s.playing = false;
                s.position = 0;
            }
        }
        // Checked for paused sources too, because pausing does not hold one-shots.
        std::erase_if(s.oneShots, [&, id = id](const OneShotState& shot) {
            return !backendOneShotActive(id, shot);
        });
    }
    backendUpdate();
}

AudioClipPtr AudioDevice::cachedClip(const std::string& key) const {
    auto it = clips_.find(key);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioDevice::cacheClip(const std::string& key, const AudioClipPtr& clip) {
    // A failed load is not remembered, so the next request tries the file again.
    if (clip) clips_[key] = clip;
}

void AudioDevice::releaseUnused() {
    // A count of 1 means the cache holds the only reference; a source or a caller with the clip
    // would add to it.
    std::erase_if(clips_, [](const auto& kv) { return kv.second.use_count() == 1; });
    backendReleaseSamples();
}

void AudioDevice::setLogLimit(size_t maxEntries) {
    logLimit_ = maxEntries;
    if (log_.size() > logLimit_) log_.erase(log_.begin(), log_.end() - ptrdiff_t(logLimit_));
}

void AudioDevice::setLogListener(std::function<void(const AudioLogEntry&)> listener) {
    listener_ = std::move(listener);
}

void AudioDevice::record(const AudioSourceState& s, AudioAction action, const std::string& clip) {
    AudioLogEntry entry{s.name, action, clip, s.loop, s.volume, s.pitch};
    // The listener runs before the entry joins the log, so log() read from inside it does not show
    // the entry yet.
    if (listener_) listener_(entry);
    log_.push_back(std::move(entry));
    // With the limit at 10000, the 10001st entry cuts the log to the newest 7500. A limit of 0
    // keeps the log empty while the listener still gets each entry.
    if (log_.size() > logLimit_) {
        // Drop a quarter at a time so trimming stays cheap.
        const size_t keep = logLimit_ - logLimit_ / 4;
        log_.erase(log_.begin(), log_.end() - ptrdiff_t(keep));
    }
}

}  // namespace quorvel
