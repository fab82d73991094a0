// At the result, the back key closes the photo's saved notice and opens the leave-the-salon
// popup in the same press; that popup must come up above the photo popup, or its buttons lie
// hidden under it while the game's time stands still.

#include "app/ScreenPoints.h"
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "photo/ScreenShare.h"
#include "salon/MainGameScript.h"

#include <gtest/gtest.h>

#include "tests/support/GameTypes.h"
#include "tests/support/TestFiles.h"

#include <functional>

namespace quorvel::testing {
namespace {

GameObject* below(GameObject& o, const std::string& name) {
    if (o.name == name) return &o;
    for (const auto& c : o.children())
        if (GameObject* g = below(*c, name)) return g;
    return nullptr;
}

Button* buttonBound(GameObject& root, const std::string& method) {
    if (auto* b = root.getComponent<Button>())
        for (const MethodBinding& m : b->onClick)
            if (m.method == method) return b;
    for (const auto& c : root.children())
        if (Button* b = buttonBound(*c, method)) return b;
    return nullptr;
}

TEST(LeavePopupOverPhoto, TheBackKeyOverTheSavedNoticeOpensALeavePopupThatCanBeTapped) {
    Registry registry;
    registerGameTypes(registry);
    HeadlessHost host(registry);
    DataError err;
    ASSERT_TRUE(host.loadScene("MainGameScene", err)) << err.str();
    host.step(30);
    auto* m = findComponent<MainGameScript>("MainGameManager");
    ASSERT_NE(m, nullptr);
    m->OnKitNextButton();
    host.step(60);
    m->OnKitNextButton();
    host.step(5);
    m->btnEnding();
    host.step(5);

    auto* shot = host.engine().findObjectOfType<ScreenShare>();
    ASSERT_NE(shot, nullptr);
    shot->CameraButton(0);
    host.step(5);
    GameObject* photo = shot->popupCameraObject.get();
    ASSERT_TRUE(photo && photo->activeInHierarchy());
    GameObject* notice = below(*photo, "PopupGallery");
    ASSERT_NE(notice, nullptr);
    notice->setActive(true);  // as after a save
    host.step();

    host.pressBack();
    host.step(3);
    EXPECT_FALSE(notice->activeSelf());
    ASSERT_TRUE(m->popupStoreExit->activeInHierarchy());
    ScreenPoints sp(host.engine());
    for (const char* method : {"onCancel", "onConfirm"}) {
        Button* b = buttonBound(*m->popupStoreExit, method);
        ASSERT_NE(b, nullptr) << method;
        EXPECT_TRUE(sp.reachable(b->gameObject())) << method << " lies under another popup";
    }
}

}  // namespace
}  // namespace quorvel::testing
