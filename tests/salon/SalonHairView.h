#pragma once
// The real salon, drawn, with one customer in the chair: her hair as the player sees it. Which
// zone a screen pixel shows is found by drawing the salon with that zone's piece hidden.

#include "engine/animation/Animator.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/GameManager.h"
#include "hair/HairMainScript.h"
#include "hair/HairManagerScript.h"
#include "hair/HairScript.h"
#include "hair/StageGrades.h"
#include "salon/MainGameScript.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "tests/support/GameTypes.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quorvel::testing {

class SalonHairView : public GameFixture {
protected:
    using Kind = HairManagerScript::HAIRKIND;
    using State = HairManagerScript::HAIRSTATE;
    static constexpr int kW = 640, kH = 960;

    // A frame's pixels, top row first, as 0xRRGGBB.
    using Frame = std::vector<uint32_t>;

    void SetUp() override {
        GameFixture::SetUp();
        registerGameTypes(registry);
        HeadlessHost::Config c = config();
        c.draw = true;
        c.drawOnlyWhenRead = true;
        c.screenSize = {float(kW), float(kH)};
        startHost(c);
    }

    MainGameScript* mgs() { return findComponent<MainGameScript>("MainGameManager"); }
    HairManagerScript* zone(Kind k) {
        auto* hms = mgs()->curHairObject->getComponent<HairMainScript>();
        for (const Handle<GameObject>& z : hms->HairObjects)
            if (auto* hm = z ? z->getComponent<HairManagerScript>() : nullptr)
                if (hm->HairKind == k) return hm;
        return nullptr;
    }
    static constexpr std::array<Kind, 3> kKinds{Kind::FRONT, Kind::MIDDLE, Kind::BACK};

    // Every zone in `state`, at the given grades (front, middle, back). The grade objects'
    // "show" and "hide" hold their pieces on or off once a tool has played them, so they are
    // played here as the scissors and the tonic play them.
    void setLook(State state, std::array<int, 3> grades) {
        for (Kind k : kKinds) {
            HairManagerScript* z = zone(k);
            z->changeHair(state);
            z->selectGrade(grades[size_t(k)]);
            for (int g = 0; g < int(z->HairObjects.size()); ++g)
                if (auto* a = z->HairObjects[size_t(g)]->getComponent<Animator>()) {
                    const AnimatorStateInfo info = a->getCurrentAnimatorStateInfo(0);
                    if (info.isName("show") || info.isName("hide"))
                        a->play(g == grades[size_t(k)] ? "show" : "hide", -1, 1);
                }
        }
        host->step();
        // The new pictures come from a worker a few frames later.
        host->stepUntil([&] {
            for (Kind k : kKinds)
                if (zone(k)->fitting()) return false;
            return true;
        });
    }

    Frame frame() {
        host->pixel(0, 0);  // a frame the host still owes is drawn first, not over this one
        host->drawNow();
        Frame f(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Color c = host->pixel(x, y);
                f[size_t(y) * kW + size_t(x)] =
                    (uint32_t(c.r * 255) << 16) | (uint32_t(c.g * 255) << 8) | uint32_t(c.b * 255);
            }
        return f;
    }
    // A pixel shows a change when a channel moves by more than 4 %: hair seen faintly
    // through the soft edge of the kit table does not count as shown.
    static bool differs(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16}) {
            const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
            if (std::abs(ca - cb) > 10) return true;
        }
        return false;
    }
    static size_t differing(const Frame& a, const Frame& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += differs(a[i], b[i]);
        return n;
    }

    // Per pixel, the zone whose hair shows there (as a HAIRKIND value), or -1.
    std::vector<int> owners() {
        // Each zone dyed its own colour while measuring, so a zone over another of the same
        // colour still shows where it is drawn.
        const Color dyes[] = {
            {0.95f, 0.25f, 0.25f, 1}, {0.25f, 0.85f, 0.3f, 1}, {0.25f, 0.4f, 0.95f, 1}};
        std::array<Color, 3> own0{};
        for (Kind k : kKinds) {
            own0[size_t(k)] = zone(k)->hairAt(zone(k)->HairGrade)->firstColor;
            zone(k)->changeColor(dyes[size_t(k)]);
        }
        const Frame all = frame();
        std::vector<int> own(all.size(), -1);
        for (Kind k : kKinds) {
            GameObject* piece = zone(k)->pieceAt(zone(k)->HairGrade);
            piece->setActive(false);
            const Frame without = frame();
            piece->setActive(true);
            for (size_t i = 0; i < all.size(); ++i)
                if (differs(all[i], without[i]) && own[i] < 0) own[i] = int(k);
        }
        for (Kind k : kKinds)
            zone(k)->changeColor(own0[size_t(k)]);
        return own;
    }

    // The screen pixel (origin top left) of a world point, and back.
    static Vec2 pixelOf(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreenPoint(world);
        return {s.x, float(kH) - s.y};
    }
    static Vec2 hostPoint(int x, int y) { return {float(x) + 0.5f, float(kH - y) - 0.5f}; }
};

}  // namespace quorvel::testing
