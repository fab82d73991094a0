/*
 * Connects scene objects and data files to the audio device registered as a service of the current
 * World. Clips are taken from the device's cache or found through the resources and loaded. An
 * AudioSource creates its device source on first need and forwards its calls to it, doing nothing
 * when there is no world or device. installAudio() registers the device and updates it at the end
 * of each frame.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace quorvel {

AudioClipPtr loadAudioClip(const std::string& path, DataError& error) {
    World* e = World::current();
    AudioDevice* device = e ? e->service<AudioDevice>() : nullptr;
    if (!device) {
        error = {"", "", "no audio device"};
        return nullptr;
    }
    if (AudioClipPtr cached = device->cachedClip(path)) return cached;
    std::string full = e->resources().findFile(path);
    if (full.empty()) {
        error = {"", "", "no audio file \"" + path + "\"", DataError::Kind::MissingFile};
        return nullptr;
    }
    // "sounds/steps/snd03.ogg" becomes "snd03". Without a slash, npos + 1 wraps to 0 and the whole
    // path is used; without a dot nothing is cut off.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    AudioClipPtr clip = device->loadClip(full, name, error);
    device->cacheClip(path, clip);
    return clip;
}

AudioClipPtr loadAudioClipOrSilence(const std::string& path, const std::string& where) {
    DataError error;
    AudioClipPtr clip = loadAudioClip(path, error);
    // Scenes name the same clips again and again: say it once per file and game.
    AudioDevice* device = World::current() ? World::current()->service<AudioDevice>() : nullptr;
    // The clip is tested first, so only paths that failed are marked as mentioned.
    if (!clip && device && device->firstMention(path))
        log::error(where + ": " + error.str() + "; it plays nothing");
    return clip;
}

// The world or its device may be gone before this object, so both are checked. Destroying the
// device source also ends its one-shots.
AudioSource::~AudioSource() {
    World* e = World::current();
    if (e && e->service<AudioDevice>() && id_ != kNoSource)
        e->service<AudioDevice>()->destroySource(id_);
}

SourceId AudioSource::source() {
    World* e = World::current();
    if (!e || !e->service<AudioDevice>()) return kNoSource;
    // A new device source starts with default settings, so the fields are copied over once. The
    // name is taken now; renaming the object later does not change it in the device's log.
    if (id_ == kNoSource) {
        id_ = e->service<AudioDevice>()->createSource(gameObject().name);
        e->service<AudioDevice>()->setVolume(id_, volume);
        e->service<AudioDevice>()->setPitch(id_, pitch);
        e->service<AudioDevice>()->setLoop(id_, loop);
    }
    return id_;
}

void AudioSource::Awake() {
    source();
    if (playOnAwake && clip) play();
}

void AudioSource::play() {
    SourceId s = source();
    if (s == kNoSource || !clip) return;
    World* e = World::current();
    // The fields are public and may have been written directly, so they are sent again. Pitch must
    // go before play(), which works out the clip's length from it.
    e->service<AudioDevice>()->setPitch(s, pitch);
    e->service<AudioDevice>()->setVolume(s, volume);
    e->service<AudioDevice>()->play(s, clip, loop);
    log::info("sound: " + gameObject().name + " plays " + clip->name + (loop ? " (loop)" : ""));
}

// Uses the volume and pitch the device already has: a field written directly is not sent here.
void AudioSource::playOneShot(const AudioClipPtr& c) {
    SourceId s = source();
    if (s == kNoSource || !c) return;
    World::current()->service<AudioDevice>()->playOneShot(s, c);
    log::info("sound: " + gameObject().name + " plays " + c->name + " once");
}

void AudioSource::stop() {
    // kNoSource is 0 and so tests as false.
    if (SourceId s = source()) World::current()->service<AudioDevice>()->stop(s);
}
void AudioSource::pause() {
    if (SourceId s = source()) World::current()->service<AudioDevice>()->pause(s);
}
void AudioSource::unPause() {
    if (SourceId s = source()) World::current()->service<AudioDevice>()->resume(s);
}
// Reads id_ rather than calling source(), so a query never creates a device source.
bool AudioSource::isPlaying() const {
    World* e = World::current();
    return e && e->service<AudioDevice>() && id_ != kNoSource &&
           e->service<AudioDevice>()->isPlaying(id_);
}
bool AudioSource::isPaused() const {
    World* e = World::current();
    return e && e->service<AudioDevice>() && id_ != kNoSource &&
           e->service<AudioDevice>()->isPaused(id_);
}
void AudioSource::setVolume(float v) {
    // The field keeps the value as given while the device clamps its own copy: 3 stays 3 here and
    // plays as 1. It is set first so that a source created by the next line starts with it.
    volume = v;
    if (SourceId s = source()) World::current()->service<AudioDevice>()->setVolume(s, v);
}
void AudioSource::setPitch(float p) {
    pitch = p;
    if (SourceId s = source()) World::current()->service<AudioDevice>()->setPitch(s, p);
}
void AudioSource::setLoop(bool l) {
    loop = l;
    if (SourceId s = source()) World::current()->service<AudioDevice>()->setLoop(s, l);
}

void installAudio(World& engine, bool headless) {
    engine.setService(std::shared_ptr<AudioDevice>(
        AudioDevice::create(headless, [](const std::string& w) { log::warn(w); })));
    // The hook keeps this plain pointer, so the engine must outlive it. The device is looked up
    // each frame, not captured.
    World* e = &engine;
    engine.hooks().endOfFrame.push_back([e] {
        if (e->service<AudioDevice>()) e->service<AudioDevice>()->update(e->unscaledDeltaTime());
    });
}

}  // namespace quorvel
