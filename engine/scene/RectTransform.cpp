/*
 * Computes size and position on demand from the anchors and the parent rect, climbing until a
 * transform without a rect parent; nothing is cached, so a change above shows at the next query.
 */
#include "engine/scene/RectTransform.h"

namespace quorvel {

namespace {
RectTransform* rectParent(const Transform& t) {
    return dynamic_cast<RectTransform*>(t.parent());
}
}  // namespace

Vec2 RectTransform::rectSize() const {
    if (RectTransform* p = rectParent(*this)) {
        Vec2 ps = p->rectSize();
        // With a parent 800 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 800 * 1 -
        // 20 = 780.
        return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return hasRootSize_ ? rootSize_ : sizeDelta;
}

Vec2 RectTransform::rectMin() const {
    Vec2 s = rectSize();
    return {-pivot.x * s.x, -pivot.y * s.y};
}

Vec2 RectTransform::anchorReference() const {
    RectTransform* p = rectParent(*this);
    if (!p) return {};
    Vec2 pmin = p->rectMin(), ps = p->rectSize();
    Vec2 a{lerp(anchorMin.x, anchorMax.x, pivot.x), lerp(anchorMin.y, anchorMax.y, pivot.y)};
    return {pmin.x + ps.x * a.x, pmin.y + ps.y * a.y};
}

Vec2 RectTransform::computedLocalXY() const {
    if (!rectParent(*this)) {
        if (hasRootSize_) return {localPosition_.x, localPosition_.y};
        return anchoredPosition;
    }
    return anchorReference() + anchoredPosition;
}

void RectTransform::setLocalPosition(Vec3 p) {
    if (!rectParent(*this) && hasRootSize_) {
        localPosition_ = p;
        return;
    }
    // x and y are derived, so the anchored offset is shifted by the difference, which makes the
    // computed position equal p; z is stored directly.
    Vec2 cur = computedLocalXY();
    anchoredPosition += Vec2{p.x, p.y} - cur;
    localPosition_.z = p.z;
}

void RectTransform::setSizeWithCurrentAnchors(Vec2 size) {
    Vec2 cur = rectSize();
    sizeDelta += size - cur;
}

}  // namespace quorvel
