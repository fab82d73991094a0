#include "frontend/Splash.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Platform.h"

#include <cstdio>
#include <vector>

namespace quorvel {

void Splash::OnEnable() {
    // Always from the first frame, never two sequences at once.
    StopAllCoroutines();
    StartCoroutine(RunSplash(), "RunSplash");
}

Routine Splash::RunSplash() {
    if (Image* img = SplashImage.get()) img->transform().setLocalScale({0.4f, 0.4f, 0});

    std::vector<SpritePtr> frames;
    frames.reserve(kFrameCount);
    for (int i = 0; i < kFrameCount; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "Sprites/Splash/%02d", i);
        frames.push_back(Engine::current()->resources().sprite(path));
    }

    co_await WaitSeconds{0.1f};
    if (AudioSource* a = SplashAudio.get()) a->Play();

    for (const SpritePtr& frame : frames) {
        // A missing frame keeps the one before it on screen.
        if (Image* img = SplashImage.get(); img && frame) img->sprite = frame;
        co_await WaitSeconds{1.0f / 30.0f};
    }
    co_await WaitSeconds{0.5f};

    Color background = cam ? cam->backgroundColor : Color::black();
    Color logo = SplashImage ? SplashImage->color : Color::clear();
    float remaining = 1.0f;
    do {
        float dt = Time::deltaTime();
        remaining -= dt;
        // Not clamped: a long frame takes the channels below 0.
        logo = {logo.r - dt, logo.g - dt, logo.b - dt, logo.a - dt};
        if (Image* img = SplashImage.get()) img->color = logo;
        background = {background.r - dt, background.g - dt, background.b - dt, background.a};
        if (Camera* c = cam.get()) c->backgroundColor = background;
        co_await EndOfFrame{};
    } while (remaining > 0);

    OnSplashDone();
}

void Splash::OnSplashDone() {
    Engine::current()->loadScene("TitleScene");
}

void Splash::ExitGame() {
    Platform::current().quit();
}

}  // namespace quorvel
