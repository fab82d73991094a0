/*
 * Carries volumes both ways between the sliders and the sound manager: enabling copies the
 * sources' current levels onto the sliders, and the two setters pass a given volume on. With no
 * manager, nothing happens.
 */
#include "frontend/SoundSettingScript.h"

#include "framework/SoundManager.h"

namespace quorvel {

void SoundSettingScript::OnEnable() {
    SoundManager* sm = SoundManager::Instance();
    if (!sm) return;
    // Show what plays now without writing it back.
    if (bgmSlider && sm->bgmSource) bgmSlider->setValueWithoutNotify(sm->bgmSource->volume);
    if (effectSlider && sm->effectSource)
        effectSlider->setValueWithoutNotify(sm->effectSource->volume);
}

void SoundSettingScript::SetBGMVolume(float volume) {
    if (SoundManager* sm = SoundManager::Instance()) sm->SetBGMVolume(volume);
}

void SoundSettingScript::SetEffectVolume(float volume) {
    if (SoundManager* sm = SoundManager::Instance()) sm->SetEffectVolume(volume);
}

}  // namespace quorvel
