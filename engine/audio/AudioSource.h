#pragma once
// An audio channel on a scene object: a current clip with loop, pitch and volume, plus one-shot
// overlays that mix with it. Stopping the source silences its one-shots too.

#include "engine/audio/AudioDevice.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"

namespace quorvel {

// A clip named in a data file by its resource path with extension.
AudioClipPtr loadAudioClip(const std::string& path, DataError& error);
// The same for clips the game can do without: a missing or undecodable file logs once (naming
// `where`) and gives no clip, so it plays nothing.
AudioClipPtr loadAudioClipOrSilence(const std::string& path, const std::string& where);

template <>
struct FieldCodec<AudioClipPtr> {
    static bool read(AudioClipPtr& out, const Json& j, LoadContext& ctx, const std::string& path) {
        if (j.is_null()) return out.reset(), true;
        if (!j.is_string()) return ctx.fail(path, "expected an audio file path or null");
        out = loadAudioClipOrSilence(j.get<std::string>(), ctx.file() + ": " + path);
        return true;
    }
};

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool playOnAwake = false;

    void play();
    void stop();
    void pause();
    void unPause();
    void playOneShot(const AudioClipPtr& c);
    bool isPlaying() const;
    bool isPaused() const;
    void setVolume(float v);
    void setPitch(float p);
    void setLoop(bool l);

    void Awake() override;

private:
    SourceId source();
    SourceId id_ = kNoSource;
};

class World;
void installAudio(World& engine, bool headless);

}  // namespace quorvel
