// Pictures are prepared for how they are drawn: shrunk to the screen's scale when they load,
// their pixels freed once the texture exists, steady tints and sizes baked into a texture of
// their own, opaque ones unblended. None of it may change what is seen.
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderContext.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpritePixels.h"
#include "tests/render/RenderFixture.h"

#include <SDL_image.h>

#include <cmath>
#include <filesystem>

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

SDL_Surface* rgba(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}
void put(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}
const Uint8* at(SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

TEST(SpritePixels, ShrinkingLendsNoColourFromClearPixels) {
    // Opaque red beside clear green: the shrunk edge is half-clear red, not brownish.
    SDL_Surface* s = rgba(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            x % 2 == 0 ? put(s, x, y, 255, 0, 0, 255) : put(s, x, y, 0, 255, 0, 0);
    SDL_Surface* d = shrinkPixels(s, 0.5f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->w, 2);
    EXPECT_EQ(d->h, 1);
    EXPECT_EQ(at(d, 0, 0)[0], 255);
    EXPECT_EQ(at(d, 0, 0)[1], 0);
    EXPECT_NEAR(at(d, 0, 0)[3], 128, 1);
    SDL_FreeSurface(d);
    SDL_FreeSurface(s);
}

struct PictureFile : RenderTest {
    void SetUp() override {
        RenderTest::SetUp();
        fs::create_directories(root / "Pics");
        // 200 x 100: the left half opaque red, the right half clear.
        SDL_Surface* s = rgba(200, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                x < 100 ? put(s, x, y, 255, 0, 0, 255) : put(s, x, y, 0, 0, 0, 0);
        IMG_SavePNG(s, (root / "Pics/Half.png").c_str());
        SDL_FreeSurface(s);
    }
};

TEST_F(PictureFile, DecodedAtTheScreensScaleMeasuredAtItsOwnAndFreedOnceDrawn) {
    start({200, 200});
    Resources local({root.string()});
    local.setRasterScale(0.5f);
    local.setRasterOnLoad(true);
    SpritePtr pic = local.sprite("Pics/Half");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width(), 200);  // the reference size stays
    EXPECT_TRUE(pic->holdsPixels());
    Sprite::Bounds b = pic->visibleBounds();
    EXPECT_FLOAT_EQ(b.x1, 0.5f);
    EXPECT_FALSE(pic->opaque());

    camera();
    SpriteRenderer* r = sprite("Half", Color::white(), {0, 0});
    r->sprite = pic;
    host->step();
    EXPECT_TRUE(near(pixel(60, 100), kRed));
    EXPECT_FALSE(pic->holdsPixels());  // the texture has them
    // Asked for later, they come back, at the drawn size, and stay.
    SDL_Surface* px = pic->surface();
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->w, 100);
    host->step();
    EXPECT_TRUE(pic->holdsPixels());
}

TEST_F(RenderTest, BakedTintsAndSizesLookLikeTheDirectDraw) {
    start({200, 200});
    camera(1, kBlue);
    // A picture with soft edges, tinted and drawn at one and a half times its size.
    SDL_Surface* s = rgba(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            put(s, x, y, Uint8(x * 6), 200, Uint8(y * 6), Uint8(std::min(255, (x + y) * 4)));
    SpriteRenderer* r = sprite("Tinted", Color{0.5f, 1, 0.25f, 1}, {0, 0});
    r->sprite = std::make_shared<Sprite>("test/soft", s, 40.0f, 40.0f);
    r->transform().setLocalScale({1.5f, 1.5f, 1});
    SdlRenderContext& ctx = RenderSystem::current()->context();
    RenderSystem::current()->setSkipUnchanged(false);  // every frame drawn, as a moving scene's
    host->step();                                      // drawn as it is: the look is new
    std::vector<Color> direct;
    for (int i = 0; i < 60; i += 3)
        direct.push_back(pixel(70 + i, 70 + i));
    host->step(2);  // the tint held: baked at the picture's own size, scaled as drawn
    EXPECT_EQ(ctx.bakesMade(), 1);
    for (int i = 0, k = 0; i < 60; i += 3, ++k)
        EXPECT_TRUE(near(pixel(70 + i, 70 + i), direct[size_t(k)], 6.0f / 255)) << i;
    host->step(8);  // the size held too: baked at the drawn size
    EXPECT_EQ(ctx.bakesMade(), 2);
    for (int i = 0, k = 0; i < 60; i += 3, ++k)
        EXPECT_TRUE(near(pixel(70 + i, 70 + i), direct[size_t(k)], 6.0f / 255)) << i;
    // A new tint shows at once, baked or not.
    r->color = Color::white();
    host->step();
    EXPECT_NEAR(pixel(125, 125).g, 200.0f / 255, 0.03f);
}

TEST_F(RenderTest, APictureOfOneColourTintedOverTheScreenStaysAFill) {
    // The dimming under a popup: a small white picture stretched over everything, tinted.
    start({200, 200});
    camera(1, kBlue);
    RenderSystem::current()->setSkipUnchanged(false);
    SdlRenderContext& ctx = RenderSystem::current()->context();
    const Color dim{0.16f, 0.08f, 0.2f, 0.6f};
    SpriteRenderer* r = sprite("Dim", dim, {0, 0}, 0, nullptr, 32);
    r->transform().setLocalScale({8, 8, 1});
    std::vector<SdlDrawCall> calls;
    for (int f = 0; f < 12; ++f) {
        calls.clear();
        ctx.setRecorder(&calls);
        host->step();
        ctx.setRecorder(nullptr);
    }
    EXPECT_EQ(ctx.bakesMade(), 0);
    for (const SdlDrawCall& c : calls)  // no copy of the picture itself
        if (c.texture) {
            int w = 0, h = 0;
            SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
            EXPECT_GT(w, 32);
        }
    Color want{dim.r * dim.a, dim.g * dim.a, dim.b * dim.a + (1 - dim.a)};
    EXPECT_TRUE(near(pixel(100, 100), want, 3.0f / 255));
}

TEST_F(RenderTest, ASizeThatKeepsChangingIsNotBakedAnewAndOnePictureKeepsTwoTints) {
    start({200, 200});
    camera(1, kBlue);
    RenderSystem::current()->setSkipUnchanged(false);
    SdlRenderContext& ctx = RenderSystem::current()->context();
    // A slow bob: the drawn size moves by half a pixel a frame, so each whole size holds for
    // two or three frames.
    SpriteRenderer* r = sprite("Bob", Color{0.5f, 1, 0.25f, 1}, {0, 0});
    for (int f = 0; f < 60; ++f) {
        float k = 1 + 0.005f * float(f);
        r->transform().setLocalScale({k, k, 1});
        host->step();
    }
    EXPECT_EQ(ctx.bakesMade(), 1);  // its tint, once
    EXPECT_TRUE(near(pixel(100, 100), Color{0.5f, 1, 0.25f, 1}, 4.0f / 255));
    // The same picture in two colours at once: both baked, neither pushing the other out.
    SpriteRenderer* a = sprite("A", kRed, {-0.5f, 0});
    SpriteRenderer* b = sprite("B", kGreen, {0.5f, 0});
    b->sprite = a->sprite;
    r->gameObject().setActive(false);
    long before = ctx.bakesMade();
    host->step(20);
    EXPECT_EQ(ctx.bakesMade() - before, 2);
    EXPECT_TRUE(near(pixel(50, 100), kRed));
    EXPECT_TRUE(near(pixel(150, 100), kGreen));
    // Looks no longer drawn are let go after a while; the ones still shown stay.
    b->color = kBlue;
    host->step(200);
    EXPECT_EQ(ctx.bakedLooks(), 2u);  // red and blue
    EXPECT_TRUE(near(pixel(150, 100), kBlue));
}

TEST_F(RenderTest, ABackgroundLargerThanTheScreenIsKeptAsTheScreenItDraws) {
    start({200, 200});
    camera(1, kBlue);
    RenderSystem::current()->setSkipUnchanged(false);
    SdlRenderContext& ctx = RenderSystem::current()->context();
    // Opaque, with detail everywhere, enlarged past every edge of the screen.
    SDL_Surface* s = rgba(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            put(s, x, y, Uint8(x * 2), Uint8((x * y) & 255), Uint8(y * 2), 255);
    SpriteRenderer* r = sprite("Background", Color::white(), {0.13f, -0.07f});
    r->sprite = std::make_shared<Sprite>("test/background", s, 100.0f, 100.0f);
    ASSERT_TRUE(r->sprite->opaque());
    r->transform().setLocalScale({2.3f, 2.4f, 1});
    auto frame = [&] {
        std::vector<Color> px;
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 200; x += 7)
                px.push_back(pixel(x, y));
        return px;
    };
    host->step();
    std::vector<Color> direct = frame();
    host->step(8);
    EXPECT_EQ(ctx.bakesMade(), 1);
    EXPECT_EQ(frame(), direct);  // the very same pixels
    // Moved, it shows where it is now at once.
    r->transform().setPosition({0.08f, -0.07f});
    host->step();
    std::vector<Color> moved = frame();
    EXPECT_NE(moved, direct);
    host->step(8);
    EXPECT_EQ(frame(), moved);
}

TEST_F(RenderTest, WhatOpaquePicturesOverTheWholeScreenHideIsNotDrawn) {
    struct Case {
        const char* what;
        float alpha;
        std::vector<Vec2> tops;  // where the pictures on top are centred
        Vec2 scale;              // of each, from 100 x 100 pixels
        bool hides;
        Color centre;
    };
    const Case cases[] = {
        {"one opaque over all of it", 1, {{0, 0}}, {2.1f, 2.1f}, true, kGreen},
        {"half clear", 0.5f, {{0, 0}}, {2.1f, 2.1f}, false, {0.5f, 0.5f, 0, 1}},
        {"short of the left edge", 1, {{0.3f, 0}}, {2.1f, 2.1f}, false, kGreen},
        {"two halves that meet", 1, {{-0.5f, 0}, {0.5f, 0}}, {1.05f, 2.1f}, true, kGreen},
        {"two halves with a gap", 1, {{-0.6f, 0}, {0.6f, 0}}, {0.9f, 2.1f}, false, kRed},
    };
    for (const Case& c : cases) {
        start({200, 200});
        camera(1, kBlue);
        RenderSystem::current()->setSkipUnchanged(false);
        sprite("Under", kRed, {0, 0});
        for (Vec2 at : c.tops)
            sprite("Top", {0, 1, 0, c.alpha}, at, 1)
                ->transform()
                .setLocalScale({c.scale.x, c.scale.y, 1});
        std::vector<SdlDrawCall> calls;
        RenderSystem::current()->context().setRecorder(&calls);
        host->step();
        RenderSystem::current()->context().setRecorder(nullptr);
        EXPECT_EQ(calls.size(), c.tops.size() + (c.hides ? 0 : 1)) << c.what;
        EXPECT_TRUE(near(pixel(100, 100), c.centre)) << c.what;
    }
}

TEST_F(RenderTest, APictureUnderACoverIsPreparedForWhenItShows) {
    start({200, 200});
    camera(1, kBlue);
    RenderSystem::current()->setSkipUnchanged(false);
    SdlRenderContext& ctx = RenderSystem::current()->context();
    sprite("Under", kRed, {0, 0});
    SpriteRenderer* cover = sprite("Cover", Color::white(), {0, 0}, 1);
    cover->transform().setLocalScale({2.1f, 2.1f, 1});
    host->step(4);  // hidden all along
    cover->gameObject().setActive(false);
    std::vector<SdlDrawCall> calls;
    ctx.setRecorder(&calls);
    host->step();
    ctx.setRecorder(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    // Its red was baked while it lay hidden: the first frame it shows copies it as it is.
    EXPECT_EQ(calls[0].modulation.g, 255);
    EXPECT_EQ(calls[0].modulation.b, 255);
    EXPECT_TRUE(near(pixel(100, 100), kRed));
}

// Quadrants of a picture: red top left, green top right, blue bottom left, white bottom right.
SpritePtr quadrants(int side) {
    SDL_Surface* s = rgba(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool right = x >= side / 2, bottom = y >= side / 2;
            Uint8 r = (!right && !bottom) || (right && bottom) ? 255 : 0;
            Uint8 g = (right && !bottom) || (right && bottom) ? 255 : 0;
            Uint8 bl = bottom ? 255 : 0;
            put(s, x, y, r, g, bl, 255);
        }
    return std::make_shared<Sprite>("test/quadrants", s, float(side), float(side));
}

TEST_F(RenderTest, ATurnedPictureLandsTurnedMirroredAndFlippedAsItsQuad) {
    struct Case {
        float degrees;
        Vec2 scale;
        bool flipX;
    };
    const Case cases[] = {
        {30, {1, 1}, false},  {-100, {1, 1}, false},      {3, {1, 1}, false}, {30, {-1, 1}, false},
        {30, {1, -1}, false}, {200, {1.3f, 0.8f}, false}, {45, {1, 1}, true},
    };
    start({200, 200});
    camera(1, Color::black());
    RenderSystem::current()->setSkipUnchanged(false);
    SpriteRenderer* r = sprite("Turned", Color::white(), {0, 0});
    r->sprite = quadrants(100);
    for (const Case& c : cases) {
        r->transform().setLocalRotation(c.degrees);
        r->transform().setLocalScale({c.scale.x, c.scale.y, 1});
        r->flipX = c.flipX;
        float t = c.degrees * kDeg2Rad;
        // Drawn as it is on the first frame; once its size has held, from a picture baked
        // at that size.
        for (int frames : {1, 8}) {
            host->step(frames);
            for (Vec2 q : {Vec2{-25, 25}, Vec2{25, 25}, Vec2{-25, -25}, Vec2{25, -25}}) {
                // Where the quadrant's middle lands: scaled, then turned (screen y grows down).
                Vec2 l{q.x * c.scale.x * (c.flipX ? -1.0f : 1.0f), q.y * c.scale.y};
                Vec2 w{l.x * std::cos(t) - l.y * std::sin(t),
                       l.x * std::sin(t) + l.y * std::cos(t)};
                bool right = q.x > 0, top = q.y > 0;
                Color want = top ? (right ? kGreen : kRed) : (right ? Color::white() : kBlue);
                EXPECT_TRUE(
                    near(pixel(int(std::lround(100 + w.x)), int(std::lround(100 - w.y))), want))
                    << c.degrees << " degrees, scale " << c.scale.x << "x" << c.scale.y
                    << (c.flipX ? " flipped" : "") << ", quadrant " << q.x << "," << q.y
                    << (frames > 1 ? ", baked" : "");
            }
            EXPECT_TRUE(near(pixel(3, 3), Color::black()));
        }
    }
    EXPECT_GT(RenderSystem::current()->context().bakesMade(), 0);  // the stretched case
}

TEST_F(RenderTest, AnOpaquePictureUnderAHalfClearTintStillBlends) {
    start({200, 200});
    camera(1, kGreen);
    SpriteRenderer* r = sprite("Opaque", Color{1, 1, 1, 0.5f}, {0, 0});
    r->sprite = solidSprite(100, 100, kRed);
    ASSERT_TRUE(r->sprite->opaque());
    host->step(3);
    EXPECT_TRUE(near(pixel(100, 100), Color{0.5f, 0.5f, 0, 1}, 4.0f / 255));
    r->color = Color::white();
    host->step();
    EXPECT_TRUE(near(pixel(100, 100), kRed));
}

}  // namespace

namespace {

TEST_F(RenderTest, OnlyTheFramesWhosePictureIsReadAreDrawn) {
    start({200, 200});
    host.reset();
    HeadlessHost::Config c;  // as the command line's --screenshot runs it
    c.screenSize = {200, 200};
    c.draw = true;
    c.drawOnlyWhenRead = true;
    host = std::make_unique<HeadlessHost>(registry, c);
    RenderSystem* rs = RenderSystem::current();
    ASSERT_NE(rs, nullptr);
    camera(1, kBlue);
    SpriteRenderer* r = sprite("S", kRed, {0, 0});
    host->step(50);
    EXPECT_EQ(rs->framesDrawn(), 0u);
    r->color = kGreen;  // the picture read is the scene as it is now
    EXPECT_TRUE(near(pixel(100, 100), kGreen));
    EXPECT_TRUE(near(pixel(5, 5), kBlue));
    EXPECT_EQ(rs->framesDrawn(), 1u);
    SDL_Surface* shot = rs->readPixels({0, 0, 10, 10});
    ASSERT_NE(shot, nullptr);
    SDL_FreeSurface(shot);
    EXPECT_EQ(rs->framesDrawn(), 1u);  // nothing new to draw
    host->step();
    EXPECT_EQ(rs->framesDrawn(), 1u);
}

}  // namespace

namespace {

// A window's software renderer queues its calls and runs them at the present: the turning
// copy must still run unsmoothed then (smoothed it costs five times as much).
TEST(TurnedCopy, AWindowsQueuedRendererTurnsUnsmoothed) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 200, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SdlRenderContext ctx(renderer);
        // Opaque red on the left, opaque green on the right.
        SDL_Surface* s = rgba(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                x < 50 ? put(s, x, y, 255, 0, 0, 255) : put(s, x, y, 0, 255, 0, 255);
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        ASSERT_NE(tex, nullptr);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // as every sprite texture is
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        ctx.begin(nullptr, Affine2{1, 0, 0, -1, 0, 200}, {200, 200}, 0);
        Affine2 turn = Affine2::trs({100, 100}, 30, {1, 1});
        Vec2 corners[4] = {turn.apply({-50, -50}), turn.apply({50, -50}), turn.apply({50, 50}),
                           turn.apply({-50, 50})};
        ctx.drawQuad(tex, corners, {0, 0}, {1, 1}, Color::white(), Material::Mode::Normal);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                       shot->pitch),
                  0);
        // Inside the picture, away from its edges: only pure red or pure green.
        int mixed = 0, inside = 0;
        for (int y = 70; y < 130; ++y)
            for (int x = 70; x < 130; ++x) {
                const Uint8* p = at(shot, x, y);
                ++inside;
                if (p[0] > 8 && p[1] > 8) ++mixed;
            }
        EXPECT_EQ(mixed, 0) << "of " << inside;
        EXPECT_GT(at(shot, 80, 100)[0] + at(shot, 120, 100)[1], 400);  // both halves drawn
        SDL_FreeSurface(shot);
        SDL_DestroyTexture(tex);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
