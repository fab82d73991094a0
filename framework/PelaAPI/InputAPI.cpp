/*
 * Answers touch questions from the current world's input and finds 2D colliders under a screen
 * point; the searches share allHits and differ in how they pick from its result.
 */
#include "framework/PelaAPI/InputAPI.h"

#include "engine/scene/LayerTable.h"

namespace quorvel::PelaAPI {

bool InputAPI::CheckInputBegin(int button) {
    Input& in = World::current()->input();
    // The button is an index into the current touches; the range test must come first.
    return button >= 0 && button < in.touchCount() && in.touch(button).phase == TouchPhase::Began;
}

Vec2 InputAPI::GetInputPos(int) {
    Input& in = World::current()->input();
    // The first touch wins whatever index is passed; without touches the pointer's position is
    // used.
    return in.touchCount() > 0 ? in.touch(0).position : in.pointerPosition();
}

InputType InputAPI::GetCurrentInputType(int button) {
    Input& in = World::current()->input();
    if (button < 0 || button >= in.touchCount()) return InputType::None;
    // The cast relies on InputType numbering its phases as TouchPhase does.
    return static_cast<InputType>(static_cast<int>(in.touch(button).phase));
}

std::vector<RaycastHit2D> InputAPI::allHits(Vec2 v2pos) {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vec3 w = cam->screenToWorldPoint({v2pos.x, v2pos.y, 0});
    // A zero direction tests just the point itself.
    return Physics2D::raycastAll({w.x, w.y}, {0, 0});
}

RaycastHit2D InputAPI::SearchHitWithVec2(Vec2 v2pos) {
    auto hits = allHits(v2pos);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

RaycastHit2D InputAPI::SearchHitWithVec2(Vec2 v2pos, const std::string& tag) {
    for (const RaycastHit2D& h : allHits(v2pos))
        if (h.collider->gameObject().tag == tag) return h;
    return {};
}

int InputAPI::layerFromName(const std::string& name) {
    World* e = World::current();
    return e ? e->layers().number(name) : -1;
}

}  // namespace quorvel::PelaAPI
