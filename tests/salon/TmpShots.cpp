// temporary: screenshots at several points of the salon
#include "engine/host/HeadlessHost.h"
#include "engine/reflect/Registry.h"
#include "salon/MainGameScript.h"
#include "salon/DragDrop.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include <gtest/gtest.h>
#include "tests/support/GameTypes.h"
#include "tests/support/TestFiles.h"
namespace quorvel::testing {
// Walks the real scene from washing to the exit and saves a picture at each stage, to be judged by
// eye. The scene load is the only thing asserted, so a pass says nothing about how the pictures
// look.
TEST(TmpShots, Salon) {
    Registry registry;
    registerGameTypes(registry);
    HeadlessHost::Config c;
    c.draw = true;
    HeadlessHost host(registry, c);
    ASSERT_TRUE(host.loadScene("MainGameScene"));
    host.runSeconds(1);
    findComponent<MainGameScript>("MainGameManager")->checkObject[0]->SetActive(true);
    host.step();
    host.saveScreenshot("/tmp/salon/a_wash.png");
    auto* m = findComponent<MainGameScript>("MainGameManager");
    m->kitPopupOpen(0);
    host.runSeconds(0.6f);
    host.saveScreenshot("/tmp/salon/b_popup.png");
    m->kitPopupOpen(-1);
    m->OnKitNextButton();
    // Short enough to catch the kit tables on their way; the next second lets them arrive.
    host.runSeconds(0.3f);
    host.saveScreenshot("/tmp/salon/c_slide.png");
    host.runSeconds(1);
    host.saveScreenshot("/tmp/salon/d_style.png");
    {
        GameObject* sc = Find("MainCanvas")->transform().Find("KitTable1/Scissors") ? &Find("MainCanvas")->transform().Find("KitTable1/Scissors")->gameObject() : nullptr;
        Vec3 p = sc->transform().position();
        Vec3 a = Camera::main()->WorldToScreenPoint(p);
        auto* dd = sc->GetComponent<DragDrop>();
        // Offset from the tool's collision object to the tool itself. Added to the target, it puts
        // that object, not the tool's centre, on (-1.82, 0): a tool 1 unit below it would go to
        // (-1.82, -1).
        Vec3 grip = p - dd->crashObject->transform().position();
        Vec3 b = Camera::main()->WorldToScreenPoint(Vec3{-1.82f, 0.0f, 0} + grip);
        host.pointerDown({a.x, a.y});
        host.step();
        // Twelve equal moves with a frame after each, so the drag code sees the pointer travel
        // rather than jump.
        for (int i = 1; i <= 12; ++i) { host.pointerMove({a.x + (b.x - a.x) * i / 12, a.y + (b.y - a.y) * i / 12}); host.step(); }
        host.step(20);
        host.saveScreenshot("/tmp/salon/d2_drag.png");
        host.pointerUp({b.x, b.y});
        host.runSeconds(3);
        host.saveScreenshot("/tmp/salon/d3_cut.png");
    }
    m->OnKitNextButton();
    host.runSeconds(1);
    host.saveScreenshot("/tmp/salon/e_end.png");
    m->btnEnding();
    host.runSeconds(1.5f);
    host.saveScreenshot("/tmp/salon/f_result.png");
    m->onBackButton();
    host.runSeconds(0.5f);
    host.saveScreenshot("/tmp/salon/g_exit.png");
}
}  // namespace quorvel::testing
