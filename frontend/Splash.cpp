#include "frontend/Splash.h"

#include "engine/core/JobService.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneChanges.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/services/Platform.h"
#include "engine/ui/Image.h"
#include "framework/SoundManager.h"
#include "frontend/TitleManagerScript.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace quorvel {

void Splash::OnEnable() {
    // Always from the first frame, never two sequences at once.
    stopAllCoroutines();
    startCoroutine(RunSplash(), "RunSplash");
}

namespace {
std::string framePath(int i) {
    char path[32];
    std::snprintf(path, sizeof path, "Sprites/Splash/%02d", i);
    return path;
}
}  // namespace

// Decodes the frames in the background, in the order they are shown and only a few ahead of
// the one on screen, so the frames never all sit in memory at once.
struct Splash::FrameLoader {
    static constexpr int kAhead = 4;
    Resources& resources;
    std::mutex mutex;
    std::vector<SpritePtr> frames = std::vector<SpritePtr>(kFrameCount);
    int ready = 0;
    int shown = 0;
    Job job;  // last: cancelled before the rest goes

    FrameLoader(JobService& jobs, Resources& res, int from)
        : resources(res), ready(from), shown(from) {
        job = jobs.start("splash frames", [this] { return decodeNext(); });
    }
    ~FrameLoader() { job.cancel(); }

    JobStep decodeNext() {
        int i = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (ready >= kFrameCount) return JobStep::Done;
            if (ready >= shown + kAhead) return JobStep::Wait;
            i = ready;
        }
        SpritePtr s = resources.sprite(framePath(i));
        std::lock_guard<std::mutex> lock(mutex);
        if (i == ready) {
            if (i >= shown) frames[size_t(i)] = std::move(s);  // else shown already
            ready = i + 1;
        }
        return ready < kFrameCount ? JobStep::More : JobStep::Done;
    }
    // Frame i, decoded here if the job has not got to it yet; the list lets it go.
    SpritePtr take(int i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            shown = std::max(shown, i);
            if (i < ready) {
                SpritePtr s = std::move(frames[size_t(i)]);
                job.wake();
                return s;
            }
        }
        job.wake();
        return resources.sprite(framePath(i));
    }
};

Splash::Splash() = default;
Splash::~Splash() = default;

void Splash::OnDestroy() {
    loader_.reset();
}

Routine Splash::RunSplash() {
    if (Image* img = SplashImage.get()) img->transform().setLocalScale({0.4f, 0.4f, 0});

    // The first frame is on screen from the start (never a blank box); the rest decode while
    // the logo plays, and each goes once the next replaces it.
    Resources& resources = World::current()->resources();
    // The title art is chosen by language in code, so no scene names it.
    std::vector<std::string> pictures;
    if (Localization::instance().isInitialized())
        pictures.push_back(TitleManagerScript::titlePicture());
    World::current()->scenes().warmPictures(warmScenes, std::move(pictures));
    loader_.reset();
    SpritePtr first = resources.sprite(framePath(0));
    if (Image* img = SplashImage.get(); img && first) img->sprite = first;
    loader_ = std::make_unique<FrameLoader>(World::current()->jobs(), resources, 1);

    co_await WaitSeconds{0.1f};
    if (AudioSource* a = SplashAudio.get()) {
        // The chime is one of the game's sounds: the sound volume a parent set holds for it
        // too, and at 0 it is not played at all.
        float v = SoundManager::storedVolume(World::current()->settings(), false).value_or(1);
        a->setVolume(a->volume * v);
        if (a->volume > 0) a->play();
    }

    for (int i = 0; i < kFrameCount; ++i) {
        SpritePtr frame = i == 0 ? std::move(first) : loader_->take(i);
        // A missing frame keeps the one before it on screen; one replaced is shown no more.
        if (Image* img = SplashImage.get(); img && frame) {
            img->sprite = frame;
            frame.reset();
            if (i > 0) resources.forget(framePath(i - 1));
        }
        co_await WaitSeconds{1.0f / 30.0f};
    }
    loader_.reset();
    co_await WaitSeconds{0.5f};

    Color background = cam ? cam->backgroundColor : Color::black();
    Color logo = SplashImage ? SplashImage->color : Color::clear();
    float remaining = 1.0f;
    do {
        float dt = World::current()->deltaTime();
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
    log::info("splash: over");
    World::current()->scenes().loadScene("TitleScene");
}

void Splash::ExitGame() {
    Platform::current().quit();
}

}  // namespace quorvel
