#pragma once
// A headless game with skeletal figures: a temporary resource folder (a small figure "Fig" and
// its pictures) in front of the game's own resources, and a render context that records what a
// figure draws.

#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace quorvel::testing {

// Three pictures of known sizes; the cap's pivot is off centre.
inline const char* kFigSkeleton = R"({
  "bones": [ { "name": "root" }, { "name": "head", "parent": "root", "y": 100 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" },
             { "name": "hat", "bone": "head", "attachment": "hat", "color": [1, 0.5, 0.5, 1] },
             { "name": "eyes", "bone": "head", "attachment": "eyes_open" } ],
  "skins": {
    "default": { "body": { "body": { "sprite": "Fig/body", "width": 100, "height": 200 } },
                 "hat": { "hat": { "sprite": "Fig/hat" } },
                 "eyes": { "eyes_open": { "sprite": "Fig/eyes" } } },
    "base": { "hat": { "hat": { "sprite": "Fig/hat", "x": 10, "y": 20, "scaleX": 2, "scaleY": 2 } },
              "body": { "body": { "sprite": "Fig/body" } } },
    "character01": { "hat": { "hat": { "sprite": "Fig/hat_01" } } }
  },
  "animations": {
    "x": { "duration": 1,
           "bones": { "head": { "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] } } },
    "idle": { "duration": 2,
              "bones": { "head": { "translate": [ { "time": 0, "x": 0 }, { "time": 2, "x": 20 } ] } } }
  } })";

inline std::string svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" fill=\"#ffffff\"/></svg>";
}

// Records the quads a drawable hands to the renderer; textures stand for their sprites.
class RecordingContext : public RenderContext {
public:
    struct Quad {
        std::string sprite;
        std::vector<Vec2> corners;
        Color tint;
    };
    std::vector<Quad> quads;

    SDL_Renderer* sdl() override { return nullptr; }
    Vec2 screenSize() const override { return {640, 960}; }
    const Camera* camera() const override { return nullptr; }
    Affine2 worldToScreen() const override { return {}; }
    float time() const override { return 0; }
    SDL_Texture* texture(const Sprite& sprite) override {
        auto* tex = reinterpret_cast<SDL_Texture*>(const_cast<Sprite*>(&sprite));
        paths_[tex] = sprite.path();
        return tex;
    }
    void drawQuad(SDL_Texture* tex, const Vec2 corners[4], Vec2, Vec2, Color tint,
                  Material::Mode) override {
        quads.push_back({paths_[tex], {corners, corners + 4}, tint});
    }
    void drawGeometry(SDL_Texture*, const std::vector<RenderVertex>&, const std::vector<int>&,
                      Material::Mode) override {}

    std::vector<std::string> sprites() const {
        std::vector<std::string> out;
        for (const Quad& q : quads)
            out.push_back(q.sprite);
        return out;
    }

private:
    std::map<SDL_Texture*, std::string> paths_;
};

class FigureTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerEngineTypes(registry);
        write("skeletons/Fig.json", kFigSkeleton);
        write("Fig/body.svg", svg(100, 200));
        write("Fig/hat.svg", svg(60, 40));
        write("Fig/hat_01.svg", svg(64, 44));
        write("Fig/eyes.svg", svg(40, 30));
        write("Fig/cap.svg", svg(80, 50));
        write("Fig/cap.sprite.json", R"({ "pivot": [0.25, 0] })");
        start();
    }
    // A fresh game on the same files; `draw` rasterises every frame at `screen` pixels.
    void start(bool draw = false, Vec2 screen = {640, 960}) {
        HeadlessHost::Config c = config();
        c.draw = draw;
        c.screenSize = screen;
        startHost(c);
        installSkeletons(engine());
    }

    // Loads a scene of the given objects (JSON texts); false with the error when it fails.
    ::testing::AssertionResult load(const std::string& objects) {
        write("scenes/Test.json", "{ \"objects\": [ " + objects + " ] }");
        DataError error;
        if (host->loadScene("Test", error)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << error.str();
    }
    std::string loadError(const std::string& objects) {
        write("scenes/Test.json", "{ \"objects\": [ " + objects + " ] }");
        DataError error;
        if (host->loadScene("Test", error)) return "(loaded)";
        return error.str();
    }

    template <class T>
    T* component(const std::string& object) {
        GameObject* o = find(object);
        return o ? o->getComponent<T>() : nullptr;
    }

    // The sprite each slot shows, by slot name ("" when hidden).
    static std::string shown(Skeleton& sk, const std::string& slot) {
        const SkeletonSlot* s = sk.findSlot(slot);
        return s && s->attachment ? s->attachment->spritePath : "";
    }
};

}  // namespace quorvel::testing
