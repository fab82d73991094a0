/*
 * Plays named clips on two audio sources, one for effects and one for music, and keeps their
 * volumes in the settings. Awake makes any source that is not set, then resets the shared mute
 * flags and restores the stored volumes. The volume setters update flag, settings and source
 * together, so the next start finds the same state.
 */
#include "framework/SoundManager.h"

#include "engine/scene/World.h"
#include "engine/settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
// Stored settings hold integers: volumes are kept in percent.
int volumePercent(float volume) {
    // Rounded, not cut: 0.456 is stored as 46, and 1.5 is clamped to 100.
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100));
}
}  // namespace

Ref<bool> SoundManager::effectMuted{false};
Ref<bool> SoundManager::bgmMuted{false};

void SoundManager::Awake() {
    Singleton<SoundManager>::Awake();
    // A bare instance (no scene copy) still needs its two channels.
    if (!effectSource) effectSource = Handle<AudioSource>(gameObject().addComponent<AudioSource>());
    if (!bgmSource) bgmSource = Handle<AudioSource>(gameObject().addComponent<AudioSource>());
    // A duplicate gets here too, and must not reset the flags it shares with the registered
    // instance. HasInstance comes first because Instance would create one.
    if (HasInstance() && Instance() == this) {
        // The flags outlive a game; a new one starts from its own settings, unheard.
        effectMuted = Ref<bool>{false};
        bgmMuted = Ref<bool>{false};
        restoreVolumes();
    }
}

std::optional<float> SoundManager::storedVolume(const Settings& s, bool music) {
    // Older files hold only the mute flags; those still silence the channel.
    const SettingKey& volume = music ? kBGMVolume : kEffectVolume;
    // A stored volume wins over the mute flag: 35 comes back as 0.35.
    if (volume.stored(s)) return float(volume.read(s)) / 100.0f;
    if ((music ? kBGMMuted : kEffectMuted).read(s) == 1) return 0.0f;
    return std::nullopt;
}

void SoundManager::restoreVolumes() {
    // A parent who turned the music off expects it off at the next start.
    const Settings& s = World::current()->settings();
    auto restore = [&s](bool music, Ref<bool>& muted, AudioSource* source) {
        std::optional<float> v = storedVolume(s, music);
        // With nothing stored, the source keeps the volume it already has.
        if (!source || !v) return;
        source->setVolume(*v);
        muted.Value(source->volume <= 0);
    };
    restore(false, effectMuted, effectSource.get());
    restore(true, bgmMuted, bgmSource.get());
}

void SoundManager::Play(const std::string& clipName, bool oneShot, bool Loop, uint64_t delay,
                        std::function<void()> after, float speed) {
    (void)delay;  // every caller passes 0
    // The callback runs about a second from now whatever the clip's length, even when the clip or
    // its channel is missing.
    if (after) AfterPlayCo = startCoroutine(afterPlay(1.0f, std::move(after)), "afterPlay");
    AudioClipPtr clip = soundContainer ? soundContainer->find(clipName) : nullptr;
    if (oneShot) {
        if (!effectSource) return;
        effectSource->setPitch(speed);
        if (!clip) return;
        if (!Loop) {
            effectSource->playOneShot(clip);
            return;
        }
        effectSource->setLoop(true);  // stays on afterwards
        effectSource->clip = clip;
        effectSource->play();
        return;
    }
    if (!bgmSource) return;
    bgmSource->setPitch(speed);
    bgmSource->setLoop(true);
    // Stopping before the clip check means that an unknown name silences the music.
    bgmSource->stop();
    if (!clip) return;
    bgmSource->clip = clip;
    bgmSource->play();
}

Routine SoundManager::afterPlay(float wait, std::function<void()> after) {
    // Counted in frame time, so the callback comes on the first frame at or past the wait.
    while (wait > 0) {
        co_await NextFrame{};
        wait -= World::current()->deltaTime();
    }
    after();
    AfterPlayCo = {};
}

void SoundManager::StopAfter() {
    if (AfterPlayCo) {
        stopCoroutine(AfterPlayCo);
        AfterPlayCo = {};
    }
}

void SoundManager::StopPlay() {
    if (bgmSource) bgmSource->stop();
}
void SoundManager::PausePlay() {
    if (bgmSource) bgmSource->pause();
}
void SoundManager::RestartPlay() {
    if (bgmSource) bgmSource->unPause();
}
void SoundManager::StopEffectPlay() {
    if (effectSource) effectSource->stop();
}

void SoundManager::SetEffectVolume(float volume) {
    bool muted = volume <= 0;
    effectMuted.Value(muted);
    // Written even when there is no source, so the choice still holds at the next start.
    Settings& s = World::current()->settings();
    kEffectMuted.write(s, muted ? 1 : 0);
    kEffectVolume.write(s, volumePercent(volume));
    if (effectSource) effectSource->setVolume(volume);
}

void SoundManager::SetBGMVolume(float volume) {
    bool muted = volume <= 0;
    bgmMuted.Value(muted);
    Settings& s = World::current()->settings();
    kBGMMuted.write(s, muted ? 1 : 0);
    kBGMVolume.write(s, volumePercent(volume));
    if (bgmSource) bgmSource->setVolume(volume);
}

}  // namespace quorvel
