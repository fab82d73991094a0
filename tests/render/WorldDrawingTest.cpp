// World drawing: order, tint, blending and the wind sway, read back from the headless frame.
#include "RenderFixture.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

#include <functional>
#include <vector>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Builds small scenes in a headless host, steps it and compares single pixels of the finished
// frame with colours worked out by hand. With a camera of size 1 on the 200 pixel screen, one
// world unit is 100 pixels, the origin is at pixel (100, 100) and rows grow downwards, so world
// (0.6, 0.6) is read at (160, 40). A change to the scene is followed by a step before the next
// read. Other tests look at texture counts, overlay calls and a host that does not draw.
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

TEST_F(RenderTest, OverlappingSpritesDrawBySortingOrderThenHierarchy) {
    struct Case {
        const char* what;
        std::function<void(RenderTest&)> build;
        Color top;
    };
    // The sprites of a case overlap at the screen's centre, so the colour read there tells which
    // was drawn last. Each build function runs later, on the fixture handed to it.
    const Case cases[] = {
        {"a higher sorting order wins over a later object",
         [](RenderTest& t) {
             // The winner is made first, so hierarchy order alone would put green on top.
             t.sprite("A", kRed, {0, 0}, 1);
             t.sprite("B", kGreen, {0, 0}, 0);
         },
         kRed},
        {"same order: the later root is on top",
         [](RenderTest& t) {
             t.sprite("A", kRed, {0, 0});
             t.sprite("B", kGreen, {0, 0});
         },
         kGreen},
        {"a child draws after its parent",
         [](RenderTest& t) {
             SpriteRenderer* p = t.sprite("P", kRed, {0, 0});
             t.sprite("C", kGreen, {0, 0}, 0, &p->gameObject());
         },
         kGreen},
        {"depth first: a later root covers an earlier root's child",
         [](RenderTest& t) {
             SpriteRenderer* p = t.sprite("P", kRed, {0.5f, 0});
             t.sprite("C", kBlue, {0, 0}, 0, &p->gameObject());
             t.sprite("Q", kGreen, {0, 0});
         },
         kGreen},
        {"a survivor draws after the active scene's objects",
         [](RenderTest& t) {
             SpriteRenderer* s = t.sprite("S", kBlue, {0, 0});
             // Made before A, this object would be covered by it as an ordinary earlier root;
             // surviving scene loads moves it behind the active scene in drawing order.
             dontDestroyOnLoad(&s->gameObject());
             t.sprite("A", kRed, {0, 0});
         },
         kBlue},
        {"a negative order goes under everything",
         [](RenderTest& t) {
             t.sprite("A", kRed, {0, 0});
             t.sprite("B", kGreen, {0, 0}, -1);
         },
         kRed},
    };
    for (const Case& c : cases) {
        // Starting anew keeps cases apart: the first case's red sprite at order 1 would otherwise
        // cover the green one expected next.
        start();
        camera();
        c.build(*this);
        host->step();
        EXPECT_TRUE(near(pixel(100, 100), c.top)) << c.what;
    }
}

TEST_F(RenderTest, SpritesSitAtTheirPivotWithScaleRotationAndFlip) {
    start();
    camera();
    // 1 × 0.5 units, scaled × 0.5 → 50 × 25 pixels whose lower left is at the origin.
    SpriteRenderer* r = sprite("S", kRed, {0, 0});
    r->sprite = solidSprite(100, 50);
    r->sprite->pivot = {0, 0};
    r->transform().setLocalScale({0.5f, 0.5f, 1});
    host->step();
    // The sprite fills columns 100 to 150 and rows 75 to 100. The two red reads lie just inside
    // opposite corners, the three black ones just outside the right, top and left edges.
    EXPECT_TRUE(near(pixel(102, 98), kRed));
    EXPECT_TRUE(near(pixel(148, 77), kRed));
    EXPECT_TRUE(near(pixel(152, 98), Color::black()));
    EXPECT_TRUE(near(pixel(102, 73), Color::black()));
    EXPECT_TRUE(near(pixel(98, 98), Color::black()));
    // Turned a quarter anticlockwise it stands up to the left of the origin.
    r->transform().setLocalRotation(90);
    // The 50 x 25 box now fills columns 75 to 100 and rows 50 to 100.
    host->step();
    EXPECT_TRUE(near(pixel(90, 60), kRed));
    EXPECT_TRUE(near(pixel(110, 60), Color::black()));
    // flipX shows the picture's right half on the left: a two-colour picture shows it.
    r->transform().setLocalRotation(0);
    SDL_Surface* s = r->sprite->surface();
    SDL_Rect right{50, 0, 50, 50};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // The new sprite gets its own copy of the painted surface, so the two sprites do not share
    // one.
    auto twoTone = std::make_shared<Sprite>("two", SDL_DuplicateSurface(s), 100.0f, 50.0f);
    twoTone->pivot = {0, 0};
    r->sprite = twoTone;
    // The red tint would otherwise multiply the picture and turn its blue half black.
    r->color = Color::white();
    host->step();
    EXPECT_TRUE(near(pixel(110, 90), Color::white())) << "unflipped: white on the left";
    r->flipX = true;
    host->step();
    // Column 110 is 10 of 50 pixels in, which is picture column 20 unflipped and about 80 flipped.
    // The flip mirrors the picture inside its own rectangle; mirrored about the pivot it would
    // leave this pixel black.
    EXPECT_TRUE(near(pixel(110, 90), kBlue)) << "flipped: blue on the left";
    EXPECT_TRUE(near(pixel(140, 90), Color::white()));
}

TEST_F(RenderTest, PropertyBlockTintMultipliesTheColour) {
    start();
    camera();
    SpriteRenderer* r = sprite("S", {0.5f, 1, 1}, {0, 0});
    MaterialPropertyBlock block;
    block.setColor("_Color", {1, 0.5f, 1, 1});
    r->setPropertyBlock(block);
    host->step();
    // Channel by channel: 0.5 x 1, 1 x 0.5 and 1 x 1.
    EXPECT_TRUE(near(pixel(100, 100), {0.5f, 0.5f, 1}));
    block.clear();
    // Handing over the emptied block brings back the renderer's own colour.
    r->setPropertyBlock(block);
    host->step();
    EXPECT_TRUE(near(pixel(100, 100), {0.5f, 1, 1}));
}

TEST_F(RenderTest, AdditiveAddsToTheBackgroundWhereNormalCovers) {
    struct Case {
        const char* material;
        Color tint;
        Color expected;
    };
    const Color bg{0.2f, 0.3f, 0.4f};
    // Normal gives tint x alpha + background x (1 - alpha), so red at half alpha is 0.25 + 0.1 =
    // 0.35. Additive keeps the whole background and adds tint x alpha: 0.2 + 0.25 = 0.45.
    const Case cases[] = {
        {"normal", {0.5f, 0.25f, 0, 1}, {0.5f, 0.25f, 0}},
        {"additive", {0.5f, 0.25f, 0, 1}, {0.7f, 0.55f, 0.4f}},
        {"normal", {0.5f, 0.25f, 0, 0.5f}, {0.35f, 0.275f, 0.2f}},
        {"additive", {0.5f, 0.25f, 0, 0.5f}, {0.45f, 0.425f, 0.4f}},
    };
    for (const Case& c : cases) {
        start();
        camera(1, bg);
        SpriteRenderer* r = sprite("S", c.tint, {0, 0});
        r->material = Material::named(c.material);
        // Rotated too, so the geometry path is checked along with the copy path.
        SpriteRenderer* turned = sprite("T", c.tint, {0.6f, 0.6f});
        turned->material = Material::named(c.material);
        turned->transform().setLocalScale({0.3f, 0.3f, 1});
        turned->transform().setLocalRotation(30);
        host->step();
        EXPECT_TRUE(near(pixel(100, 120), c.expected)) << c.material << " alpha " << c.tint.a;
        // This is the middle of the turned sprite, clear of the large one; where both overlap, the
        // tint would be blended twice.
        EXPECT_TRUE(near(pixel(160, 40), c.expected)) << c.material << " turned";
        EXPECT_TRUE(near(pixel(10, 190), bg));
    }
}

// The leftmost lit column of a screen row (-1 when none).
int leftEdge(HeadlessHost& h, int y) {
    // Half brightness is the threshold, so a faintly covered edge pixel does not count as lit.
    for (int x = 0; x < 200; ++x)
        if (h.pixel(x, y).r > 0.5f) return x;
    return -1;
}

TEST_F(RenderTest, WindSwaysTheFreeEndAndKeepsTheTop) {
    start();
    camera();
    SpriteRenderer* hair = sprite("Hair", Color::white(), {0, 0}, 0, nullptr, 150);
    hair->material = Material::named("wind");
    // The starting values lie outside the screen's columns, so the first frame replaces them all.
    int topMin = 1000, topMax = -1, bottomMin = 1000, bottomMax = -1;
    for (int f = 0; f < 45; ++f) {  // a little over one sway at 60 frames a second
        host->step();
        // The 150 pixel sprite spans rows 25 to 175, so these rows lie just inside its top and
        // bottom.
        int top = leftEdge(*host, 27), bottom = leftEdge(*host, 172);
        topMin = std::min(topMin, top);
        topMax = std::max(topMax, top);
        bottomMin = std::min(bottomMin, bottom);
        bottomMax = std::max(bottomMax, bottom);
    }
    // A sprite that was not drawn at all would pass this check with -1 in each frame, but then
    // fail the bottom one, which demands movement.
    EXPECT_LE(topMax - topMin, 1) << "the top row hangs still";
    // ±3 % of 150 pixels at the free end.
    EXPECT_GE(bottomMax - bottomMin, 6);
    // 3 % of 150 is 4.5 pixels each way, about 9 from side to side; the limits leave room for
    // whole columns and for frames that miss the extremes.
    EXPECT_LE(bottomMax - bottomMin, 11);
}

TEST_F(RenderTest, CamerasDrawByDepthAndOnlyTheFirstClears) {
    start();
    // The front camera is made first, so only its depth can make it draw second.
    Camera* front = camera(1, kBlue, 5);
    Camera* back = camera(2, kGreen, -1);
    (void)front;
    (void)back;
    sprite("S", kRed, {0, 0});
    host->step();
    // The back camera (depth -1) clears to green and draws the sprite at half size; the front
    // one draws it again at full size over that, without clearing.
    EXPECT_TRUE(near(pixel(5, 5), kGreen));
    EXPECT_TRUE(near(pixel(60, 100), kRed));
}

TEST_F(RenderTest, HiddenThingsAreNotDrawn) {
    start();
    camera();
    SpriteRenderer* off = sprite("Off", kRed, {0, 0});
    off->setEnabled(false);
    SpriteRenderer* parent = sprite("Parent", kGreen, {-0.5f, 0});
    sprite("Child", kBlue, {0.5f, 0}, 0, &parent->gameObject());
    // Only the parent is switched off; the child is hidden through it.
    parent->gameObject().setActive(false);
    host->step();
    EXPECT_TRUE(near(pixel(100, 100), Color::black()));
    EXPECT_TRUE(near(pixel(150, 100), Color::black()));
}

TEST_F(RenderTest, SpriteTexturesAreReleasedWithTheSpriteOrTheRenderer) {
    start();
    camera();
    SpriteRenderer* r = sprite("S", kRed, {0, 0});
    SpritePtr kept = r->sprite;
    host->step();
    RenderSystem* rs = RenderSystem::current();
    ASSERT_NE(rs, nullptr);
    // Drawing the sprite is what made its texture.
    EXPECT_EQ(rs->context().textureCount(), 1u);
    EXPECT_NE(kept->texture.texture, nullptr);
    // A sprite that goes first takes its texture along.
    r->sprite = solidSprite(10, 10);
    SpritePtr other = r->sprite;
    host->step();
    // The first sprite is no longer drawn, but kept still owns it, so its texture stays beside the
    // new one.
    EXPECT_EQ(rs->context().textureCount(), 2u);
    other.reset();
    // Both owners have to let go before the sprite dies; its texture then goes at once, without
    // another frame.
    r->sprite.reset();
    EXPECT_EQ(rs->context().textureCount(), 1u);
    // A sprite that outlives the renderer is left without a texture.
    host.reset();
    // Only kept may be used from here on, as r belonged to the host's scene.
    EXPECT_EQ(kept->texture.texture, nullptr);
    EXPECT_EQ(RenderSystem::current(), nullptr);
}

TEST_F(RenderTest, OverlayPassesDrawLastInScreenPixels) {
    start();
    camera();
    sprite("S", kRed, {0, 0}, 1000);
    // The callbacks hold this by reference, so it must outlive every frame stepped with them.
    std::vector<std::string> calls;
    RenderSystem* rs = RenderSystem::current();
    ASSERT_NE(rs, nullptr);
    int first = rs->addOverlay([&](RenderContext& ctx) {
        calls.push_back("first");
        EXPECT_EQ(ctx.camera(), nullptr);
        // Lower left of the screen, 50 pixels square.
        const Vec2 corners[4] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
        // Without a texture the quad is filled with the plain colour. Its y grows upwards from the
        // bottom edge, so it covers rows 150 to 200 of the image read back.
        ctx.drawQuad(nullptr, corners, {0, 0}, {1, 1}, kGreen, Material::Mode::Normal);
    });
    rs->addOverlay([&](RenderContext&) { calls.push_back("second"); });
    host->step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // Had the overlay run before the camera, the camera's clear would have wiped this green.
    EXPECT_TRUE(near(pixel(10, 190), kGreen));
    EXPECT_TRUE(near(pixel(10, 10), Color::black()));
    rs->removeOverlay(first);
    calls.clear();
    host->step();
    // Removing one overlay by its number leaves the other in place.
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(near(pixel(10, 190), Color::black()));
}

TEST_F(RenderTest, WithoutDrawingTheFrameStillRunsEveryStep) {
    start({200, 200}, false);
    camera();
    sprite("S", kRed, {0, 0});
    struct PostRender : Behaviour {
        int calls = 0;
        void OnPostRender() override { ++calls; }
    };
    auto* probe = engine().createObject("Probe")->addComponent<PostRender>();
    host->step(3);
    // One call for each step, although no render system exists.
    EXPECT_EQ(probe->calls, 3);
    EXPECT_FALSE(host->drawing());
    EXPECT_EQ(RenderSystem::current(), nullptr);
    // Reading a pixel yields clear, not the opaque black of an empty drawn frame.
    EXPECT_EQ(pixel(100, 100), Color::clear());
}

}  // namespace
