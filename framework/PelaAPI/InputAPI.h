#pragma once
// Touch queries and 2D hit searches at a screen point.

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

#include <string>

namespace quorvel {

enum class InputType { None = -1, Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

namespace PelaAPI {

class InputAPI {
public:
    static bool CheckInputBegin(int button);
    static Vec2 GetInputPos(int button);
    static bool CheckInputCancel(int button) {
        (void)button;
        return true;
    }
    static InputType GetCurrentInputType(int button);

    static RaycastHit2D SearchHitWithVec2(Vec2 v2pos);
    static RaycastHit2D SearchHitWithVec2(Vec2 v2pos, const std::string& tag);
    // The first hit whose object has a T and, unless layer_sName is empty, is on that layer.
    template <class T>
    static RaycastHit2D SearchHitWithVec2_IncludingComponent(Vec2 v2pos,
                                                             const std::string& layer_sName) {
        int layer = layer_sName.empty() ? -1 : layerFromName(layer_sName);
        for (const RaycastHit2D& h : allHits(v2pos)) {
            if (!h.collider->gameObject().template getComponent<T>()) continue;
            if (!layer_sName.empty() && h.collider->gameObject().layer != layer) continue;
            return h;
        }
        return {};
    }

    static std::vector<RaycastHit2D> allHits(Vec2 v2pos);
    static int layerFromName(const std::string& name);
};

}  // namespace PelaAPI
}  // namespace quorvel
