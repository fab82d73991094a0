#pragma once
// Sound output: clips played by named sources.
//
// A source has a current clip, a loop flag, a volume (0..1) and a pitch (playback speed,
// 0.1..4), and can play up to kOneShotsPerSource one-shot overlays that mix with its clip
// (a further one-shot replaces the oldest). play() replaces the current clip and starts it
// from the beginning; the one-shots go on. stop() silences the clip and every one-shot (the
// mixer turns them down over a few milliseconds rather than cutting them); the clip stays
// assigned. pause()/resume() apply to the current clip only.
// The loop flag and the pitch apply from the next play (pitch also to the next one-shots);
// the volume applies at once to everything the source plays.
//
// Two devices: MixerAudioDevice plays through the sound card, SilentAudioDevice only keeps
// the state, timing clips by an advancing clock. Both log every call on a live source, which
// tests and --verbose read.
//
// update(dt) once per frame advances the clock and notices clips that ended; state queries
// reflect the last update. Calls with an unknown source or a null clip do nothing.
// Main thread only; every call returns at once except loadClip(), which reads the file's
// headers, and the first play of a clip since it was loaded or released, which decodes it.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/DataError.h"

namespace quorvel {

using SourceId = int;
constexpr SourceId kNoSource = 0;

enum class AudioAction { Play, PlayOneShot, Stop, Pause, Resume, SetVolume, SetPitch, SetLoop };
const char* toString(AudioAction action);

// The source's state after the call; `clip` is the clip played, else the current clip's name.
struct AudioLogEntry {
    std::string source;
    AudioAction action = AudioAction::Play;
    std::string clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    std::string str() const;  // "effect PlayOneShot snd03 loop=0 volume=1 pitch=1"
};

struct OneShotState {
    AudioClipPtr clip;
    int slot = 0;      // 0..kOneShotsPerSource-1
    double start = 0;  // device clock
    double end = 0;    // start + duration / pitch
};

struct AudioSourceState {
    std::string name;
    AudioClipPtr clip;  // current clip, may be null
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool playing = false;  // the current clip is started and has not ended (paused counts)
    bool paused = false;
    double position = 0;  // seconds the current clip has played (unpaused time)
    double length = 0;    // seconds the current play lasts at its pitch; infinite when looping
    std::vector<OneShotState> oneShots;
};

class AudioDevice {
public:
    static constexpr int kOneShotsPerSource = 6;
    static constexpr size_t kDefaultLogLimit = 10000;
    using WarningSink = std::function<void(const std::string&)>;

    // headless → silent. Otherwise the mixer; when no sound device can be opened, the silent
    // device and one warning line (to `warn`, or stderr when empty).
    static std::unique_ptr<AudioDevice> create(bool headless, const WarningSink& warn = {});

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice();

    virtual bool isSilent() const = 0;

    // WAV or Ogg Vorbis. On failure returns null and says why in `error`, naming the file.
    virtual AudioClipPtr loadClip(const std::string& filePath, const std::string& name,
                                  DataError& error) = 0;

    // Ids are never reused; kNoSource is never returned.
    SourceId createSource(const std::string& name);
    void destroySource(SourceId id);

    void play(SourceId id, const AudioClipPtr& clip, bool loop);
    void playOneShot(SourceId id, const AudioClipPtr& clip);
    void stop(SourceId id);
    void pause(SourceId id);   // only while playing
    void resume(SourceId id);  // only while paused, from where it paused
    void setVolume(SourceId id, float volume);
    void setPitch(SourceId id, float pitch);
    void setLoop(SourceId id, bool loop);

    bool isPlaying(SourceId id) const;  // current clip playing and not paused
    bool isPaused(SourceId id) const;
    const AudioSourceState* source(SourceId id) const;  // null when unknown

    void update(double dt);
    double clock() const { return clock_; }

    // Clips by the resource path they were loaded from, so each file is loaded once.
    AudioClipPtr cachedClip(const std::string& key) const;
    void cacheClip(const std::string& key, const AudioClipPtr& clip);
    // At a scene change: forgets the clips only the cache holds and frees the decoded samples
    // of every clip that is not sounding (a clip decodes again when it is next played).
    void releaseUnused();

    // True the first time `key` is asked on this device (a missing clip is reported once).
    bool firstMention(const std::string& key) { return mentioned_.insert(key).second; }

    const std::vector<AudioLogEntry>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // Past the limit the oldest entries are dropped, so a long session does not grow forever.
    void setLogLimit(size_t maxEntries);
    // Called with each entry as it is logged (--verbose prints them).
    void setLogListener(std::function<void(const AudioLogEntry&)> listener);

protected:
    // Backend hooks, called after the state has changed. The state passed is the source's.
    virtual void backendCreate(SourceId id) = 0;
    virtual void backendDestroy(SourceId id) = 0;
    virtual void backendPlay(SourceId id, const AudioSourceState& s) = 0;
    virtual void backendPlayOneShot(SourceId id, const AudioSourceState& s,
                                    const OneShotState& shot) = 0;
    virtual void backendStop(SourceId id) = 0;
    virtual void backendPause(SourceId id) = 0;
    virtual void backendResume(SourceId id) = 0;
    virtual void backendSetVolume(SourceId id, float volume) = 0;
    // Asked at update() for a clip that is playing (position already advanced).
    virtual bool backendClipActive(SourceId id, const AudioSourceState& s) const = 0;
    virtual bool backendOneShotActive(SourceId id, const OneShotState& shot) const = 0;
    // After update() has noticed what ended; and at releaseUnused().
    virtual void backendUpdate() {}
    virtual void backendReleaseSamples() {}

    // Drops every source's state (and its clip references) without backend calls.
    void forgetSources() { sources_.clear(); }

private:
    AudioSourceState* find(SourceId id);
    void record(const AudioSourceState& s, AudioAction action, const std::string& clip);

    std::map<SourceId, AudioSourceState> sources_;
    SourceId nextId_ = 1;
    double clock_ = 0;
    std::vector<AudioLogEntry> log_;
    size_t logLimit_ = kDefaultLogLimit;
    std::function<void(const AudioLogEntry&)> listener_;
    std::map<std::string, AudioClipPtr> clips_;
    std::set<std::string> mentioned_;
};

}  // namespace quorvel
