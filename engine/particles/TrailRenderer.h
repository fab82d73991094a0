#pragma once
// A fading line behind a moving object. Each frame (step 8) it notes where its object is, adding
// a point once the object has moved minVertexDistance from the last one; points older than
// `time` seconds of game time drop off. It draws one strip from the oldest point to the object,
// as wide and as coloured as start* at the object and end* at the far end.

#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Behaviour.h"

#include <deque>

namespace quorvel {

class TrailRenderer : public Behaviour, public WorldDrawable {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 0.5f;        // seconds a point lives
    float startWidth = 0.3f;  // world units, at the object
    float endWidth = 0.0f;    // at the oldest point
    Color startColor = Color::white();
    Color endColor = Color{1, 1, 1, 0};
    float minVertexDistance = 0.05f;
    bool emitting = true;  // off: no new points; the line left behind fades away
    SpritePtr sprite;      // stretched along the line; none draws plain colour
    MaterialPtr material = Material::named("normal");
    int sortingOrder = 0;

    // Forgets every point; the next one starts a new line where the object is then.
    void clear();
    int positionCount() const { return int(points_.size()); }
    Vec2 getPosition(int index) const;  // 0 is the oldest

    // Engine side.
    void record(double now);  // step 8, `now` in seconds of game time
    static void recordAll(double now);
    void OnEnable() override;
    void OnDisable() override;
    int drawSortingOrder() const override { return sortingOrder; }
    void draw(RenderContext& ctx) override;

private:
    struct Point {
        Vec2 position;
        double born = 0;
    };
    void dropOld(double now);
    std::deque<Point> points_;
    Vec2 head_;  // the object's position at the last record
    bool hasHead_ = false;
    double now_ = 0;
};

}  // namespace quorvel
