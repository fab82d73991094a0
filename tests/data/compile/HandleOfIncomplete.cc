// Compiled by a test that expects it to fail with a readable message: the handle's type is only
// declared here.
#include "engine/core/Object.h"

namespace quorvel {
class GameObject;
GameObject* resolveIt(const Handle<GameObject>& h) {
    return h.get();
}
}  // namespace quorvel
