#pragma once
// The settings popup's volume sliders: shows the sound manager's volumes when the popup opens
// and hands slider moves to it. The sound manager survives scene changes, so the sliders reach
// it through here rather than by a path into the scene.

#include "engine/scene/Behaviour.h"
#include "engine/ui/Slider.h"

namespace quorvel {

class SoundSettingScript : public Behaviour {
public:
    Handle<Slider> bgmSlider;
    Handle<Slider> effectSlider;

    void SetBGMVolume(float volume);
    void SetEffectVolume(float volume);

protected:
    void OnEnable() override;
};

}  // namespace quorvel
