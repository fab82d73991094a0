#pragma once
// The sound service: an effect channel and a music channel playing clips by name, the two
// volume settings and their mute flags, which are stored and restored at the next start.

#include "engine/audio/AudioSource.h"
#include "engine/settings/SettingKey.h"
#include "framework/Ref.h"
#include "framework/Singleton.h"
#include "framework/SoundContainer.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvel {

class Settings;

class SoundManager : public Singleton<SoundManager> {
public:
    // The channels' volumes in percent, and the mute flags older files hold instead.
    static constexpr SettingKey kEffectVolume{"EffectVolume", 100, 0, 100};
    static constexpr SettingKey kBGMVolume{"BGMVolume", 100, 0, 100};
    static constexpr SettingKey kEffectMuted{"EffectMuted", 0, 0, 1};
    static constexpr SettingKey kBGMMuted{"BGMMuted", 0, 0, 1};

    SoundContainerPtr soundContainer;
    Handle<AudioSource> effectSource;
    Handle<AudioSource> bgmSource;
    static Ref<bool> effectMuted;
    static Ref<bool> bgmMuted;
    RoutineHandle AfterPlayCo;

    void Play(const std::string& clipName, bool oneShot, bool Loop, uint64_t delay,
              std::function<void()> after, float speed);
    void StopAfter();
    void StopPlay();
    void PausePlay();
    void RestartPlay();
    void StopEffectPlay();
    void SetEffectVolume(float volume);
    void SetBGMVolume(float volume);

    // The volume (0 to 1) the effect or the music channel was last set to by a player, as the
    // settings keep it; nothing when none was ever set. Read also where no sound manager is.
    static std::optional<float> storedVolume(const Settings& settings, bool music);

protected:
    void Awake() override;

private:
    // Puts back the volumes (and mute flags) stored by the last run.
    void restoreVolumes();
    Routine afterPlay(float wait, std::function<void()> after);
};

}  // namespace quorvel
