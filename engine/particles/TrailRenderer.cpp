/*
 * Keeps a queue of timestamped positions per trail and turns it into a strip of quads. Enabled
 * trails sit in a shared list of object ids, which recordAll walks to update each one. Drawing
 * changes none of this state and measures ages against the time of the last record, so the fade
 * moves only when recording does.
 */
#include "engine/particles/TrailRenderer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <vector>

namespace quorvel {

namespace {

std::vector<ObjectId>& liveTrails() {
    static std::vector<ObjectId> list;
    return list;
}

}  // namespace

TrailRenderer::TrailRenderer() = default;

TrailRenderer::~TrailRenderer() {
    auto& list = liveTrails();
    list.erase(std::remove(list.begin(), list.end(), id()), list.end());
}

void TrailRenderer::OnEnable() {
    auto& list = liveTrails();
    if (std::find(list.begin(), list.end(), id()) == list.end()) list.push_back(id());
}

void TrailRenderer::OnDisable() {
    auto& list = liveTrails();
    list.erase(std::remove(list.begin(), list.end(), id()), list.end());
}

void TrailRenderer::clear() {
    points_.clear();
    hasHead_ = false;
}

Vec2 TrailRenderer::getPosition(int index) const {
    if (index < 0 || size_t(index) >= points_.size()) return {};
    return points_[size_t(index)].position;
}

void TrailRenderer::dropOld(double now) {
    // Points are appended in time order, so the loop can stop at the first one young enough. A
    // point exactly `time` seconds old stays.
    while (!points_.empty() && now - points_.front().born > double(time))
        points_.pop_front();
}

void TrailRenderer::record(double now) {
    now_ = now;
    dropOld(now);
    Vec2 p = transform().position().xy();
    // With emitting off the line ends at its last point instead of the object, and dropOld above
    // still shortens it.
    hasHead_ = emitting;
    if (!emitting) return;
    head_ = p;
    if (points_.empty() || (p - points_.back().position).length() >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::recordAll(double now) {
    std::vector<ObjectId> ids = liveTrails();
    for (ObjectId id : ids) {
        auto* t = dynamic_cast<TrailRenderer*>(Object::resolve(id));
        if (t && t->isActiveAndEnabled()) t->record(now);
    }
}

void TrailRenderer::draw(RenderContext& ctx) {
    std::vector<Point> pts(points_.begin(), points_.end());
    // The line reaches the object even between recorded points.
    if (hasHead_ && (pts.empty() || (head_ - pts.back().position).length() > 1e-5f))
        pts.push_back({head_, now_});
    if (pts.size() < 2) return;

    SDL_Texture* tex = sprite ? ctx.texture(*sprite) : nullptr;
    Affine2 toScreen = ctx.worldToScreen();
    size_t n = pts.size();
    std::vector<RenderVertex> verts;
    std::vector<int> indices;
    verts.reserve(n * 2);
    indices.reserve((n - 1) * 6);
    Vec2 normal{0, 1};
    for (size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next, with the end points using their
        // single neighbour. Where the two coincide, the last normal is kept. A direction of (3, 4)
        // gives the normal (-0.8, 0.6).
        Vec2 along = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
        if (float len = along.length(); len > 1e-6f) normal = Vec2{-along.y, along.x} / len;
        float age = float(now_ - pts[i].born);
        float u = time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
        // With the default widths and time, a point 0.25 s old has u = 0.5, width 0.15 and so half
        // = 0.075.
        float half = lerp(startWidth, endWidth, u) * 0.5f;
        Color c = lerp(startColor, endColor, u);
        float s = float(i) / float(n - 1);
        verts.push_back({toScreen.apply(pts[i].position + normal * half), c, {s, 0}});
        verts.push_back({toScreen.apply(pts[i].position - normal * half), c, {s, 1}});
    }
    // Each point owns two vertices, so segment i = 1 starts at a = 2 and yields the triangles 2,
    // 3, 4 and 3, 5, 4.
    for (size_t i = 0; i + 1 < n; ++i) {
        int a = int(i * 2);
        for (int k : {a, a + 1, a + 2, a + 1, a + 3, a + 2})
            indices.push_back(k);
    }
    ctx.drawGeometry(tex, verts, indices, material ? material->mode() : Material::Mode::Normal);
}

}  // namespace quorvel
