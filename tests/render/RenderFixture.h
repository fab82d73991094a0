/*
 * Builds small scenes in code and reads their colours back, so a test can say in a few lines what
 * should be on the screen. start() comes first: the camera, sprite and UI helpers create their
 * objects in the engine it starts, and pixel() asks its host. Those helpers return the new
 * component, which a test can alter between steps. Colours read back are rounded to bytes, so they
 * are compared through near().
 */
#pragma once
// A headless host that draws, with helpers to place cameras, sprites and UI and read pixels.

#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/scene/RectTransform.h"
#include "tests/support/GameFixture.h"

#include <cmath>
#include <memory>
#include <string>

namespace quorvel::testing {

// A picture of one colour; 100 pixels make one world unit.
inline SpritePtr solidSprite(int w, int h, Color c = Color::white()) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Channels must lie in 0 to 1. The casts cut off the fraction, so 0.5 becomes 127 and reads
    // back as 0.498, which near() still accepts.
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255),
                             Uint8(c.a * 255)));
    return std::make_shared<Sprite>("test/solid", s, float(w), float(h));
}

// Judges by the channel that is furthest off and ignores alpha. By default a byte value may be two
// steps out but not three.
inline ::testing::AssertionResult near(Color got, Color want, float tolerance = 2.5f / 255) {
    float d =
        std::max({std::fabs(got.r - want.r), std::fabs(got.g - want.g), std::fabs(got.b - want.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r * 255 << ", " << got.g * 255 << ", " << got.b * 255 << ") want ("
           << want.r * 255 << ", " << want.g * 255 << ", " << want.b * 255 << ")";
}

class RenderTest : public GameFixture {
public:  // the table-driven cases build through these too
    // A 200 × 200 screen by default; with `orthographicSize` 1 a world unit is 100 pixels and
    // the origin is at the screen's centre.
    void start(Vec2 screen = {200, 200}, bool draw = true) {
        // A test may call start() once per case; the registry outlives each host, so the types go
        // in only the first time.
        if (!registered_) {
            registerEngineTypes(registry);
            registered_ = true;
        }
        HeadlessHost::Config c;
        c.screenSize = screen;
        c.draw = draw;
        startHost(c);
    }

    Camera* camera(float orthographicSize = 1, Color background = Color::black(), int depth = 0) {
        GameObject* go = engine().createObject("Camera");
        go->transform().setPosition({0, 0, -10});
        auto* cam = go->addComponent<Camera>();
        cam->orthographicSize = orthographicSize;
        cam->backgroundColor = background;
        cam->depth = depth;
        return cam;
    }
    SpriteRenderer* sprite(const std::string& name, Color color, Vec2 position, int order = 0,
                           GameObject* parent = nullptr, int px = 100) {
        GameObject* go = engine().createObject(name);
        if (parent) go->transform().setParent(&parent->transform(), false);
        go->transform().setPosition(position);
        auto* r = go->addComponent<SpriteRenderer>();
        // The picture is white, so what shows is the renderer's tint. With the default screen and
        // camera, 100 pixels at the origin cover 50 to 150 both ways.
        r->sprite = solidSprite(px, px);
        r->color = color;
        r->sortingOrder = order;
        return r;
    }
    Canvas* canvas(Canvas::RenderMode mode, int sortingOrder, Camera* cam = nullptr) {
        GameObject* go = engine().createObject("Canvas", true);
        auto* c = go->addComponent<Canvas>();
        c->renderMode = mode;
        c->sortingOrder = sortingOrder;
        c->worldCamera = cam;
        return c;
    }
    // A UI image of `size` canvas units at `position` from the canvas centre.
    Image* image(Canvas* parent, Color color, Vec2 position, Vec2 size) {
        GameObject* go = engine().createObject("Image", true);
        go->transform().setParent(&parent->transform(), false);
        // Relies on the `true` given to createObject() for a RectTransform; the next lines use it
        // unchecked.
        auto* rt = dynamic_cast<RectTransform*>(&go->transform());
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        auto* img = go->addComponent<Image>();
        img->color = color;
        return img;
    }
    // Counted from the top left, so y grows downwards, against world y.
    Color pixel(int x, int y) { return host->pixel(x, y); }

private:
    bool registered_ = false;
};

}  // namespace quorvel::testing
