#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

#include <map>
#include <set>

namespace quorvel {

namespace {
std::map<std::string, AudioClipPtr>& clipCache() {
    static std::map<std::string, AudioClipPtr> cache;
    return cache;
}
}  // namespace

AudioClipPtr loadAudioClip(const std::string& path, std::string& error) {
    auto it = clipCache().find(path);
    if (it != clipCache().end()) return it->second;
    Engine* e = Engine::current();
    if (!e || !e->audio()) {
        error = "no audio device";
        return nullptr;
    }
    std::string full = e->resources().findFile(path);
    if (full.empty()) {
        error = "no audio file \"" + path + "\"";
        return nullptr;
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find_last_of('.'));
    AudioClipPtr clip = e->audio()->loadClip(full, name, error);
    if (clip) clipCache()[path] = clip;
    return clip;
}

AudioClipPtr loadAudioClipOrSilence(const std::string& path, const std::string& where) {
    std::string error;
    AudioClipPtr clip = loadAudioClip(path, error);
    // Scenes name the same clips again and again: say it once per file.
    static std::set<std::string> reported;
    if (!clip && Engine::current() && Engine::current()->audio() && reported.insert(path).second)
        log::error(where + ": " + error + "; it plays nothing");
    return clip;
}

AudioSource::~AudioSource() {
    Engine* e = Engine::current();
    if (e && e->audio() && id_ != kNoSource) e->audio()->destroySource(id_);
}

SourceId AudioSource::source() {
    Engine* e = Engine::current();
    if (!e || !e->audio()) return kNoSource;
    if (id_ == kNoSource) {
        id_ = e->audio()->createSource(gameObject().name);
        e->audio()->setVolume(id_, volume);
        e->audio()->setPitch(id_, pitch);
        e->audio()->setLoop(id_, loop);
    }
    return id_;
}

void AudioSource::Awake() {
    source();
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    SourceId s = source();
    if (s == kNoSource || !clip) return;
    Engine* e = Engine::current();
    e->audio()->setPitch(s, pitch);
    e->audio()->setVolume(s, volume);
    e->audio()->play(s, clip, loop);
    log::info("sound: " + gameObject().name + " plays " + clip->name + (loop ? " (loop)" : ""));
}

void AudioSource::PlayOneShot(const AudioClipPtr& c) {
    SourceId s = source();
    if (s == kNoSource || !c) return;
    Engine::current()->audio()->playOneShot(s, c);
    log::info("sound: " + gameObject().name + " plays " + c->name + " once");
}

void AudioSource::Stop() {
    if (SourceId s = source()) Engine::current()->audio()->stop(s);
}
void AudioSource::Pause() {
    if (SourceId s = source()) Engine::current()->audio()->pause(s);
}
void AudioSource::UnPause() {
    if (SourceId s = source()) Engine::current()->audio()->resume(s);
}
bool AudioSource::isPlaying() const {
    Engine* e = Engine::current();
    return e && e->audio() && id_ != kNoSource && e->audio()->isPlaying(id_);
}
bool AudioSource::isPaused() const {
    Engine* e = Engine::current();
    return e && e->audio() && id_ != kNoSource && e->audio()->isPaused(id_);
}
void AudioSource::setVolume(float v) {
    volume = v;
    if (SourceId s = source()) Engine::current()->audio()->setVolume(s, v);
}
void AudioSource::setPitch(float p) {
    pitch = p;
    if (SourceId s = source()) Engine::current()->audio()->setPitch(s, p);
}
void AudioSource::setLoop(bool l) {
    loop = l;
    if (SourceId s = source()) Engine::current()->audio()->setLoop(s, l);
}

void installAudio(Engine& engine, bool headless) {
    clipCache().clear();
    engine.setAudio(std::shared_ptr<AudioDevice>(
        AudioDevice::create(headless, [](const std::string& w) { log::warn(w); })));
    Engine* e = &engine;
    engine.hooks().shutdown.push_back([] { clipCache().clear(); });
    engine.hooks().endOfFrame.push_back([e] {
        if (e->audio()) e->audio()->update(e->unscaledDeltaTime());
    });
}

}  // namespace quorvel
