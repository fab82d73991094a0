/*
 * Scales the sprite to the camera's view at start and again after any frame in which the view
 * changed.
 */
#include "framework/CoverScreen.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace quorvel {

float CoverScreen::coverScale(Vec2 size, Vec2 view) {
    if (size.x <= 0 || size.y <= 0) return 1;
    // The larger ratio wins: a 10 x 10 picture in a 5.4 x 9.6 view gets 0.96, not 0.54.
    return std::max(view.x / size.x, view.y / size.y);
}

void CoverScreen::Start() {
    fit();
}

void CoverScreen::LateUpdate() {
    fit();
}

void CoverScreen::fit() {
    Camera* cam = Camera::main();
    auto* sr = getComponent<SpriteRenderer>();
    // Leaves fittedView_ untouched, so LateUpdate tries again until camera and sprite exist.
    if (!cam || !sr || !sr->sprite) return;
    float h = 2 * cam->orthographicSize;
    Vec2 view{h * cam->aspect(), h};
    if (view == fittedView_) return;
    fittedView_ = view;
    Vec2 size = sr->sprite->worldSize();
    float s = coverScale(size, view);
    transform().setLocalScale({s, s, 1});
}

}  // namespace quorvel
