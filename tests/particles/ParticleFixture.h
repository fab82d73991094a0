#pragma once
// A headless engine with particles installed, and a drawing context that keeps what it is given.

#include "engine/host/HeadlessHost.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/Particles.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel::particletest {

class DrawRecorder : public RenderContext {
public:
    struct Batch {
        std::vector<RenderVertex> vertices;
        std::vector<int> indices;
        Material::Mode mode;
    };
    std::vector<Batch> batches;
    // 100 pixels per unit, y down, the origin in the middle of a 640 × 960 screen.
    Affine2 view{100, 0, 0, -100, 320, 480};

    SDL_Renderer* sdl() override { return nullptr; }
    Vec2 screenSize() const override { return {640, 960}; }
    const Camera* camera() const override { return nullptr; }
    Affine2 worldToScreen() const override { return view; }
    float time() const override { return 0; }
    SDL_Texture* texture(const Sprite&) override { return nullptr; }
    void drawQuad(SDL_Texture*, const Vec2[4], Vec2, Vec2, Color, Material::Mode) override {}
    void drawGeometry(SDL_Texture*, const std::vector<RenderVertex>& v, const std::vector<int>& i,
                      Material::Mode mode) override {
        batches.push_back({v, i, mode});
    }
};

class ParticleTest : public quorvel::testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        registerEngineTypes(registry);
        startHost(HeadlessHost::Config{});
        installParticles(engine());
    }

    // A playing system that emits nothing by itself and whose particles sit still for 10 s.
    ParticleSystem* quietSystem(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = engine().createObject(name);
        if (parent) o->transform().setParent(&parent->transform(), false);
        auto* ps = o->addComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->startSpeed = 0;
        ps->startLifetime = 10;
        ps->sprite = nullptr;
        return ps;
    }
};

}  // namespace quorvel::particletest
