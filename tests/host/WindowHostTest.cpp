// The window as a user meets it, on SDL's dummy video driver: real SDL events (fingers, the
// mouse copies SDL makes of them, keys, window changes) go through the window host.

#include "engine/host/WindowHost.h"
#include "engine/settings/Settings.h"
#include "tests/support/ScopedEnv.h"
#include "tests/ui/UiFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <climits>

namespace quorvel::testing {
namespace {

// Pushes made-up SDL events at a WindowHost and checks what comes out: the probe's entries in
// uiLog(), the state of Input, and the geometry of window and picture. SetUp writes a scene with
// one probe image, and open() starts a host on it. The helpers finger(), mouse() and key() just
// queue an event; the host takes it in during the next run(n), so where the run calls stand
// decides which events share a frame. Calling open() again replaces the host but keeps the data
// folder, which is how a restart is played through.
class WindowTest : public ::testing::Test {
protected:
    Registry registry;
    std::filesystem::path root;
    std::unique_ptr<WindowHost> host;

    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        root = freshTestFolder("quorvel-window");
        // The log outlives a test, so entries left by an earlier one would break the exact
        // comparisons below.
        uiLog().clear();
        registerEngineTypes(registry);
        registry.type<PointerProbe>("PointerProbe");
        writeTextFile(root, "scenes/Test.json",
                      "{ \"objects\": [" + overlayCanvas("Canvas", 0, probeImage("probe")) + "] }");
    }
    void TearDown() override {
        host.reset();
        std::filesystem::remove_all(root);
    }

    // With the default of {0, 0} the game's size follows the window; another size is kept and
    // scaled into it. A failed ASSERT in here leaves open() but not the test that called it.
    void open(Vec2 screen = {0, 0}) {
        // Assigning the new host alone would build it while the old one was still alive. Ending
        // the old one first keeps two windows from overlapping and lets the new host find what the
        // old one stored.
        host.reset();
        WindowHost::Config c;
        c.resourceRoots = {root.string()};
        c.dataDir = (root / "data").string();
        c.paced = false;
        c.screenSize = screen;
        host = std::make_unique<WindowHost>(registry, c);
        DataError err;
        ASSERT_TRUE(host->opened(err)) << err.str();
        ASSERT_TRUE(sceneLoads(*host, "Test"));
        // One frame before the test goes on, so that events are sent to a scene that is already
        // running.
        host->run(1);
    }
    PixelRect windowRect() const {
        PixelRect r;
        SDL_GetWindowPosition(host->window(), &r.x, &r.y);
        SDL_GetWindowSize(host->window(), &r.w, &r.h);
        return r;
    }
    // A finger at a point of the window's pixels, in SDL's 0..1 coordinates.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(host->window(), &w, &h);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = id;
        // SDL wants a share of the window, not pixels: x = 100 in a window 400 wide becomes 0.25.
        // The size is read anew at each call, so this holds after a resize too.
        e.tfinger.x = x / float(w);
        e.tfinger.y = y / float(h);
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(host->window());
        SDL_PushEvent(&e);
    }
    // The default which of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks an event as
    // SDL's mouse copy of a finger.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(host->window());
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONUP ? SDL_RELEASED : SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(host->window());
        e.key.keysym.sym = k;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }
    // The window's centre in its own pixels.
    Vec2 centre() const {
        // Only the size is used, because finger and mouse points count from the window's own
        // corner, not the display's.
        PixelRect r = windowRect();
        return {r.w / 2.0f, r.h / 2.0f};
    }
    PixelRect usable() const {
        SDL_Rect r;
        SDL_GetDisplayUsableBounds(0, &r);
        return {r.x, r.y, r.w, r.h};
    }
};

// Each finger event is followed by the mouse copy SDL would make of it, in the same frame. If the
// copies were taken as input too, the log would hold a second down, up or click.
TEST_F(WindowTest, AFingerTapClicksOnceThoughSdlAlsoSendsItAsTheMouse) {
    open();
    Vec2 c = centre();
    finger(SDL_FINGERDOWN, 1, c.x, c.y);
    mouse(SDL_MOUSEBUTTONDOWN, int(c.x), int(c.y), SDL_TOUCH_MOUSEID);
    host->run(1);
    finger(SDL_FINGERUP, 1, c.x, c.y);
    mouse(SDL_MOUSEBUTTONUP, int(c.x), int(c.y), SDL_TOUCH_MOUSEID);
    host->run(2);
    EXPECT_EQ(uiLog(), (std::vector<std::string>{"probe:down", "probe:up", "probe:click"}));
}

TEST_F(WindowTest, AFingerDragStartsPastTheDragThreshold) {
    open();
    Vec2 c = centre();
    finger(SDL_FINGERDOWN, 1, c.x, c.y);
    host->run(1);
    finger(SDL_FINGERMOTION, 1, c.x + 6, c.y);  // within 10 pixels: still a tap
    host->run(1);
    EXPECT_EQ(uiLog(), (std::vector<std::string>{"probe:down"}));
    finger(SDL_FINGERMOTION, 1, c.x + 30, c.y);
    host->run(1);
    finger(SDL_FINGERUP, 1, c.x + 30, c.y);
    host->run(1);
    // The log gives x in game pixels. The window opens at the game's own size, so 30 window pixels
    // are 30 game pixels from the middle.
    int x = int(host->screenSize().x / 2 + 30);
    // Once a drag has begun, the release gives up, endDrag and drop, and no click as after a tap.
    EXPECT_EQ(uiLog(), (std::vector<std::string>{"probe:down", "probe:beginDrag",
                                                 "probe:drag " + std::to_string(x), "probe:up",
                                                 "probe:endDrag", "probe:drop"}));
}

TEST_F(WindowTest, ASecondFingerNeverMovesThePointer) {
    for (bool multiTouch : {false, true}) {
        SCOPED_TRACE(multiTouch ? "multi-touch on" : "multi-touch off");
        // Both rounds write to the same log, and the counts below start from an empty one.
        uiLog().clear();
        open();
        Input& in = host->engine().input();
        in.multiTouchEnabled = multiTouch;
        Vec2 c = centre();
        finger(SDL_FINGERDOWN, 1, c.x, c.y);
        host->run(1);
        // Where the first finger put the pointer; the second finger's press and move must leave it
        // there.
        Vec2 held = in.pointerPosition();
        finger(SDL_FINGERDOWN, 2, 5, 5);
        host->run(1);
        EXPECT_EQ(in.touchCount(), multiTouch ? 2 : 1);
        if (multiTouch) {
            EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
        }
        finger(SDL_FINGERMOTION, 2, 80, 300);
        host->run(1);
        EXPECT_EQ(in.pointerPosition(), held);
        // The second finger's motion must not be booked on the first one, which did not move in
        // this frame.
        EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
        finger(SDL_FINGERUP, 2, 80, 300);
        finger(SDL_FINGERUP, 1, c.x, c.y);
        host->run(2);
        EXPECT_EQ(uiLog(), (std::vector<std::string>{"probe:down", "probe:up", "probe:click"}));
        // A lifted second finger is not a new press either.
        finger(SDL_FINGERDOWN, 1, c.x, c.y);
        // Here the first finger lifts while the second stays down. The pointer must not pass to
        // the remaining finger, whose later release must not add a click.
        finger(SDL_FINGERDOWN, 2, 5, 5);
        finger(SDL_FINGERUP, 1, c.x, c.y);
        host->run(2);
        finger(SDL_FINGERUP, 2, 5, 5);
        host->run(2);
        EXPECT_FALSE(in.pointerHeld());
        // Three entries from the first tap and three from the second: down, up and click each.
        EXPECT_EQ(uiLog().size(), 6u);
    }
}

// The release of a press may never come once the window loses the pointer: the drag ends at
// once, without a drop or a click, with every finger let go, and later moves drag nothing.
TEST_F(WindowTest, LosingTheWindowEndsEveryPress) {
    for (Uint8 lost : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED),
                       Uint8(SDL_WINDOWEVENT_HIDDEN)}) {
        SCOPED_TRACE(int(lost));
        uiLog().clear();
        open();
        Input& in = host->engine().input();
        // Turned on so that two fingers are really held when the window is lost, and both have to
        // be let go.
        in.multiTouchEnabled = true;
        Vec2 c = centre();
        finger(SDL_FINGERDOWN, 1, c.x, c.y);
        host->run(1);
        finger(SDL_FINGERMOTION, 1, c.x + 30, c.y);
        finger(SDL_FINGERDOWN, 2, 5, 5);
        host->run(1);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = lost;
        e.window.windowID = SDL_GetWindowID(host->window());
        SDL_PushEvent(&e);
        host->run(1);
        EXPECT_FALSE(in.pointerHeld());
        // Read in the very frame that took in the loss; the touch count is checked one frame
        // later.
        EXPECT_TRUE(in.pointerCanceled());
        host->run(1);
        EXPECT_EQ(in.touchCount(), 0);
        int x = int(host->screenSize().x / 2 + 30);
        // The same drag as in the threshold test, but without the closing drop.
        EXPECT_EQ(uiLog(), (std::vector<std::string>{"probe:down", "probe:beginDrag",
                                                     "probe:drag " + std::to_string(x), "probe:up",
                                                     "probe:endDrag"}));
        // Back in the window: moving about drags nothing, the old finger's release is ignored,
        // and the next press is a press as ever.
        finger(SDL_FINGERMOTION, 1, c.x + 60, c.y);
        finger(SDL_FINGERUP, 1, c.x + 30, c.y);
        host->run(1);
        // Still the five entries from before: neither the late motion nor the late release of
        // finger 1 added one.
        EXPECT_EQ(uiLog().size(), 5u);
        finger(SDL_FINGERDOWN, 3, c.x, c.y);
        host->run(1);
        finger(SDL_FINGERUP, 3, c.x, c.y);
        host->run(2);
        EXPECT_EQ(uiLog().back(), "probe:click");
    }
}

TEST_F(WindowTest, OpensAtTheLargestPortraitThatFitsTheDisplay) {
    open();
    PixelRect r = windowRect();
    EXPECT_EQ(r, windowfit::openingWindow(usable()));
    PixelRect u = usable();
    EXPECT_LE(r.y + r.h, u.y + u.h);
    EXPECT_GE(r.y, u.y + 30);  // the title bar is on the screen
    // The opening window is exactly 2:3, so the game fills it and no borders are left.
    EXPECT_EQ(host->screenSize(), (Vec2{float(r.w), float(r.h)}));
}

TEST_F(WindowTest, TheGameDrawsAtTheWindowsPixelSize) {
    open();
    SDL_SetWindowSize(host->window(), 600, 900);
    host->run(1);
    EXPECT_EQ(host->screenSize(), (Vec2{600, 900}));
    EXPECT_EQ(host->engine().input().screenSize, (Vec2{600, 900}));
    std::string shot = (root / "shot.png").string();
    ASSERT_TRUE(shotSaved(*host, shot));
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 600);
    EXPECT_EQ(s->h, 900);
    SDL_FreeSurface(s);
    // A window of another shape keeps a 2:3 game area with borders.
    SDL_SetWindowSize(host->window(), 900, 900);
    host->run(1);
    EXPECT_EQ(host->screenSize(), (Vec2{600, 900}));
    // At 900 high a 2:3 picture is 600 wide; the 300 left over is split into 150 on each side.
    EXPECT_EQ(host->pictureArea(), (PixelRect{150, 0, 600, 900}));
}

TEST_F(WindowTest, FullScreenKeepsTheGameAreaAndMapsTouchesThroughTheBorders) {
    open();
    key(SDLK_F11);
    host->run(1);
    ASSERT_TRUE(host->fullscreen());
    SDL_Rect display;
    // Full screen covers the whole display, so the expected area comes from its full bounds and
    // not from the usable ones.
    SDL_GetDisplayBounds(0, &display);
    Vec2 game = windowfit::gameScreenFor(display.w, display.h);
    EXPECT_EQ(host->screenSize(), game);
    PixelRect box = host->pictureArea();
    EXPECT_EQ(box, windowfit::letterbox(display.w, display.h, game));
    ASSERT_GT(box.x, 0);  // borders at the sides
    Input& in = host->engine().input();
    finger(SDL_FINGERDOWN, 1, float(box.x + box.w / 2), float(box.h / 4));
    host->run(1);
    // Window y counts down from the top and game y up from the bottom, so a quarter down is three
    // quarters up. On a 1024x768 display the box is {256, 0, 512, 768}: the touch at (512, 192)
    // becomes (256, 576).
    EXPECT_EQ(in.pointerPosition(), (Vec2{game.x / 2, game.y * 3 / 4}));
    finger(SDL_FINGERMOTION, 1, float(box.x / 2), float(box.h / 4));  // on the left border
    host->run(1);
    // A point on the border is clamped to the picture's edge, so x is 0 while y is unchanged.
    EXPECT_EQ(in.pointerPosition(), (Vec2{0, game.y * 3 / 4}));
    finger(SDL_FINGERUP, 1, float(box.x / 2), float(box.h / 4));
    host->run(1);
    key(SDLK_F11);
    host->run(1);
    EXPECT_FALSE(host->fullscreen());
    EXPECT_EQ(windowRect(), windowfit::openingWindow(usable()));
}

TEST_F(WindowTest, AFixedScreenSizeIsScaledIntoTheWindow) {
    open({640, 960});
    EXPECT_EQ(host->screenSize(), (Vec2{640, 960}));
    PixelRect r = windowRect();
    EXPECT_LE(r.h, usable().h);
    EXPECT_EQ(host->pictureArea(), windowfit::letterbox(r.w, r.h, {640, 960}));
    mouse(SDL_MOUSEBUTTONDOWN, r.w / 2, r.h / 2);
    host->run(1);
    Vec2 p = host->engine().input().pointerPosition();
    // The window is smaller than the fixed screen, so one window pixel can span more than one game
    // pixel: at 460x690 it spans about 1.4. Halving to whole pixels adds to that, hence the
    // tolerance of 2.
    EXPECT_NEAR(p.x, 320, 2);
    EXPECT_NEAR(p.y, 480, 2);
}

TEST_F(WindowTest, ThePlaceSizeAndFullScreenAreRememberedAndBadOnesIgnored) {
    open();
    PixelRect moved{60, 50, 400, 600};
    SDL_SetWindowPosition(host->window(), moved.x, moved.y);
    SDL_SetWindowSize(host->window(), moved.w, moved.h);
    // The host needs a frame to take in the move and the resize before it is replaced.
    host->run(1);
    open();
    EXPECT_EQ(windowRect(), moved);
    EXPECT_FALSE(host->fullscreen());
    key(SDLK_F11);
    host->run(1);
    open();
    // Full screen is remembered next to the window's rectangle, not in place of it: leaving full
    // screen after the restart must give back the moved window.
    EXPECT_TRUE(host->fullscreen());
    key(SDLK_F11);  // the window it returns to is the one it was
    host->run(1);
    EXPECT_EQ(windowRect(), moved);
    // Closed before the file is edited, so that a running host cannot write its own values over
    // the bad ones.
    host.reset();

    struct Bad {
        int x, y, w, h;
    } bad[] = {{60, 50, 5000, 600},          {60, -400, 400, 600},
               {-9000, 50, 400, 600},        {60, 50, 0, 0},
               {60, 50, INT_MAX, INT_MAX},   {60, 50, INT_MAX - 10, 600},
               {INT_MAX - 10, 50, 400, 600}, {60, INT_MAX - 10, 400, 600},
               {INT_MIN, INT_MIN, 400, 600}};
    // The rectangles are too wide, above the display, far to its left, empty, or so large that x +
    // w or y + h would overflow an int. Each must lead to the normal opening window.
    for (const Bad& b : bad) {
        {
            Settings s((root / "data" / "settings.json").string());
            s.setInt("WindowX", b.x);
            s.setInt("WindowY", b.y);
            s.setInt("WindowWidth", b.w);
            s.setInt("WindowHeight", b.h);
            // Stored with a bad rectangle, full screen is dropped as well; the host does not keep
            // the half that looks valid.
            s.setInt("WindowFullScreen", 1);
        }
        open();
        EXPECT_EQ(windowRect(), windowfit::openingWindow(usable())) << b.x << "," << b.y;
        EXPECT_FALSE(host->fullscreen());
        host.reset();
    }
}

TEST_F(WindowTest, ASoftwareRendererAskedForPresentsWithoutGlUnlessTheUserSaysOtherwise) {
    // Presenting through GL costs the idle window over twice the processor time.
    struct Case {
        const char* userSetting;  // SDL_FRAMEBUFFER_ACCELERATION in the environment
        const char* want;
    };
    const Case cases[] = {{nullptr, "0"}, {"1", "1"}};
    for (const Case& c : cases) {
        ScopedEnv driver("SDL_RENDER_DRIVER", "software");
        ScopedEnv accel("SDL_FRAMEBUFFER_ACCELERATION", c.userSetting);
        // Hints last for the whole process. Without this, the value left by one round could be
        // read as the result of the next.
        SDL_ResetHints();
        open();
        // SDL_GetHint falls back to the environment variable of the same name, so the user's "1"
        // shows up here unless the host overrides it.
        const char* got = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        EXPECT_STREQ(got ? got : "(unset)", c.want) << (c.userSetting ? c.userSetting : "unset");
        host.reset();
    }
    // Leaves no hint behind for tests that run later in the same process.
    SDL_ResetHints();
}

}  // namespace
}  // namespace quorvel::testing
