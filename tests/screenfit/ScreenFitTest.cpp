// Fitting the canvas and the camera to the screen's shape.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/CameraSizeUpdater.h"
#include "framework/ScaleLimiter.h"
#include "tests/screenfit/ScreenFitFixture.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using ScaleLimiterTest = ScreenFitTest;
using CameraSizeTest = ScreenFitTest;

// The limiter decides as it is added: the match is read right after addComponent, with no frame
// between, so the screen size and reference resolution must be set before it.
TEST_F(ScaleLimiterTest, WiderScreensScaleWithHeightOthersWithWidthDecidedOnce) {
    struct Case {
        Vec2 screen;
        float match;
    };
    // 2400/1080 is 2.22, wider than the reference's 1920/1080 = 1.78, so height decides (1).
    // 1440/1080 is 1.33, and an equal shape does not count as wider, so both give 0.
    for (Case c : {Case{{2400, 1080}, 1}, Case{{1440, 1080}, 0}, Case{{1920, 1080}, 0}}) {
        engine().input().screenSize = c.screen;
        GameObject* go = engine().createObject("Canvas", true);
        go->addComponent<Canvas>();
        auto* scaler = go->addComponent<CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        // Neither expected answer is 0.5, so a limiter that left the scaler alone would fail in
        // all three cases.
        scaler->matchWidthOrHeight = 0.5f;
        auto* limiter = go->addComponent<ScaleLimiter>();
        EXPECT_EQ(limiter->scaler.get(), scaler);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.screen.x << "x" << c.screen.y;

        // A later change of the screen is not followed.
        engine().input().screenSize = {c.screen.y, c.screen.x};
        // Only the first case can show a second decision: turned to 1080x2400 it would drop from 1
        // to 0, while the other two give 0 either way round.
        host->step();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    }
}

TEST_F(CameraSizeTest, TheReferenceAreaFitsByItsBaseType) {
    using BT = CameraSizeUpdater::BaseType;
    struct Case {
        BT type;
        Vec2 screen;
        float size;
    };
    // The aspect is height over width, against a reference of 1.5. At 1080x1920 it is 1.78, so
    // Both grows 9.6 to 11.38; at 1440x1920 it is 1.33, so Both keeps 9.6 while Width shrinks to
    // 8.53. Height stays at 9.6.
    for (Case c : {Case{BT::Both, {1080, 1920}, 9.6f * (1920.0f / 1080.0f) / 1.5f},  // 11.38
                   Case{BT::Both, {1440, 1920}, 9.6f}, Case{BT::Both, {1920, 1080}, 9.6f},
                   Case{BT::Width, {1440, 1920}, 9.6f * (1920.0f / 1440.0f) / 1.5f},
                   Case{BT::Height, {1080, 1920}, 9.6f}}) {
        engine().input().screenSize = c.screen;
        GameObject* go = engine().createObject("Camera");
        auto* cam = go->addComponent<Camera>();
        go->setActive(false);  // settings first, then the creation step
        auto* fit = go->addComponent<CameraSizeUpdater>();
        fit->_baseType = c.type;
        // Activation computes the size at once; a base type set after this line would come too
        // late for the checks below.
        go->setActive(true);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f)
            << int(c.type) << " " << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(fit->_camera.get(), cam);
        EXPECT_NEAR(fit->_currentAspect, c.screen.y / c.screen.x, 1e-6f);
    }
    EXPECT_NEAR(9.6f * (1920.0f / 1080.0f) / 1.5f, 11.38f, 0.01f);
}

TEST_F(CameraSizeTest, AlwaysUpdateFollowsATurnedScreenAndComputesNothingWithoutAChange) {
    engine().input().screenSize = {1080, 1920};
    GameObject* fixedObj = engine().createObject("Fixed");
    auto* fixedCam = fixedObj->addComponent<Camera>();
    fixedObj->addComponent<CameraSizeUpdater>();
    GameObject* followObj = engine().createObject("Follow");
    auto* followCam = followObj->addComponent<Camera>();
    followObj->addComponent<CameraSizeUpdater>()->_isAlwaysUpdate = true;
    host->step();
    const float tall = 9.6f * (1920.0f / 1080.0f) / 1.5f;
    EXPECT_NEAR(fixedCam->orthographicSize, tall, 1e-4f);
    EXPECT_NEAR(followCam->orthographicSize, tall, 1e-4f);

    // The aspect falls from 1.78 to 0.56, below the reference, so the following camera returns to
    // 9.6 and the other keeps 11.38.
    engine().input().screenSize = {1920, 1080};
    host->step();
    EXPECT_NEAR(fixedCam->orthographicSize, tall, 1e-4f);
    EXPECT_NEAR(followCam->orthographicSize, 9.6f, 1e-4f);

    // Same shape: nothing is computed, so a size set by hand stays.
    followCam->orthographicSize = 3;
    host->step(3);
    EXPECT_FLOAT_EQ(followCam->orthographicSize, 3);

    // An edited setting forgets the shape and computes again.
    auto* follow = followObj->getComponent<CameraSizeUpdater>();
    follow->_baseType = CameraSizeUpdater::BaseType::Width;
    // Assigning the field computes nothing by itself. This call does so without a frame: 9.6 *
    // 0.5625 / 1.5 = 3.6.
    follow->OnValidate();
    EXPECT_NEAR(followCam->orthographicSize, 9.6f * (1080.0f / 1920.0f) / 1.5f, 1e-4f);
}

// The scene's numbers give 1920 / 100 / 2 = 9.6, then 9.6 * 1.5 / 1.778 = 8.1. The reference
// aspect of 1.5 used in the tests above would leave 9.6, so a size computed before the fields were
// read shows.
TEST_F(CameraSizeTest, SceneSettingsAreInPlaceWhenTheCreationStepComputes) {
    ASSERT_TRUE(load(R"({ "name": "Main Camera", "components": [ { "type": "Camera" },
        { "type": "CameraSizeUpdater", "_baseType": "Width", "_baseWidth": 1080,
          "_baseHeight": 1920, "_pixelPerUnit": 100 } ] })"));
    // 640 × 960: aspect 1.5 against the reference's 1.778, fitted by width.
    EXPECT_NEAR(find<Camera>("Main Camera")->orthographicSize, 9.6f * 1.5f / (1920.0f / 1080.0f),
                1e-4f);
}

}  // namespace
