#include "photo/PhotoTypes.h"

#include "engine/reflect/Registry.h"
#include "engine/scene/GameObject.h"
#include "photo/ScreenShare.h"

namespace quorvel {

void registerPhotoTypes(Registry& r) {
    // After the salon's manager, which it looks up before its first frame.
    r.type<ScreenShare>("ScreenShare")
        .field("popupCameraObject", &ScreenShare::popupCameraObject)
        .field("EndingEffectObject", &ScreenShare::EndingEffectObject)
        .method("CameraButton", &ScreenShare::CameraButton)
        .executionOrder(10);
}

}  // namespace quorvel
