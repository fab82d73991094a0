/*
 * Compares the two width-to-height ratios once and sets the scaler's match value to one extreme.
 */
#include "framework/ScaleLimiter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"

namespace quorvel {

void ScaleLimiter::Awake() {
    scaler = Handle<CanvasScaler>(gameObject().getComponent<CanvasScaler>());
    CanvasScaler* s = scaler.get();
    World* e = World::current();
    if (!s || !e) return;
    Vec2 screen = e->input().screenSize;
    Vec2 ref = s->referenceResolution;
    // Both heights are divisors below; without them the scaler keeps its own setting.
    if (screen.y <= 0 || ref.y <= 0) return;
    float referenceAspect = ref.x / ref.y;
    float screenAspect = screen.x / screen.y;
    // A 1080 x 1920 reference (0.56) on a 1536 x 2048 screen (0.75) gives 1, matching height.
    s->matchWidthOrHeight = referenceAspect < screenAspect ? 1.0f : 0.0f;
}

}  // namespace quorvel
