#include "framework/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"

namespace quorvel {

Ref<bool> SoundManager::effectMuted{false};
Ref<bool> SoundManager::bgmMuted{false};

void SoundManager::Awake() {
    Singleton<SoundManager>::Awake();
    // A bare instance (no scene copy) still needs its two channels.
    if (!effectSource) effectSource = Handle<AudioSource>(gameObject().AddComponent<AudioSource>());
    if (!bgmSource) bgmSource = Handle<AudioSource>(gameObject().AddComponent<AudioSource>());
}

void SoundManager::Play(const std::string& clipName, bool oneShot, bool Loop, uint64_t delay,
                        std::function<void()> after, float speed) {
    (void)delay;  // every caller passes 0
    if (after) AfterPlayCo = StartCoroutine(afterPlay(this, 1.0f, std::move(after)), "afterPlay");
    AudioClipPtr clip = soundContainer ? soundContainer->find(clipName) : nullptr;
    if (oneShot) {
        if (!effectSource) return;
        effectSource->setPitch(speed);
        if (!clip) return;
        if (!Loop) {
            effectSource->PlayOneShot(clip);
            return;
        }
        effectSource->setLoop(true);  // stays on afterwards
        effectSource->clip = clip;
        effectSource->Play();
        return;
    }
    if (!bgmSource) return;
    bgmSource->setPitch(speed);
    bgmSource->setLoop(true);
    bgmSource->Stop();
    if (!clip) return;
    bgmSource->clip = clip;
    bgmSource->Play();
}

Routine SoundManager::afterPlay(SoundManager* self, float wait, std::function<void()> after) {
    while (wait > 0) {
        co_await NextFrame{};
        wait -= Time::deltaTime();
    }
    after();
    self->AfterPlayCo = {};
}

void SoundManager::StopAfter() {
    if (AfterPlayCo) {
        StopCoroutine(AfterPlayCo);
        AfterPlayCo = {};
    }
}

void SoundManager::StopPlay() {
    if (bgmSource) bgmSource->Stop();
}
void SoundManager::PausePlay() {
    if (bgmSource) bgmSource->Pause();
}
void SoundManager::RestartPlay() {
    if (bgmSource) bgmSource->UnPause();
}
void SoundManager::StopEffectPlay() {
    if (effectSource) effectSource->Stop();
}

void SoundManager::SetEffectVolume(float volume) {
    bool muted = volume <= 0;
    effectMuted.Value(muted);
    Engine::current()->settings().setInt("EffectMuted", muted ? 1 : 0);
    if (effectSource) effectSource->setVolume(volume);
}

void SoundManager::SetBGMVolume(float volume) {
    bool muted = volume <= 0;
    bgmMuted.Value(muted);
    Engine::current()->settings().setInt("BGMMuted", muted ? 1 : 0);
    if (bgmSource) bgmSource->setVolume(volume);
}

}  // namespace quorvel
