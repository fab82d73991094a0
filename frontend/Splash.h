#pragma once
// The first scene: a frame-by-frame logo with its sound, a fade of the logo and the camera
// background towards black, then the title scene.

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class Splash : public Behaviour {
public:
    Handle<Image> SplashImage;
    Handle<AudioSource> SplashAudio;
    Handle<Camera> cam;
    // Scenes whose pictures are prepared on disk while the logo plays, the next one first.
    std::vector<std::string> warmScenes;

    static constexpr int kFrameCount = 42;
    Splash();
    ~Splash() override;

    Routine RunSplash();
    void OnSplashDone();
    void ExitGame();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct FrameLoader;
    std::unique_ptr<FrameLoader> loader_;
};

}  // namespace quorvel
