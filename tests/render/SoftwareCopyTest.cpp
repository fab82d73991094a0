// What the software renderer is handed: large triangles in pieces it fills right, and pictures
// a fraction of a pixel off their size shown as its scaled copy shows them, copied unscaled. Read
// back texel by texel from a picture whose every texel says where it comes from.
#include "engine/render/SdlRenderContext.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace quorvel;

namespace {

// A picture whose texel (x, y) is coloured (x mod 256, y mod 256, x / 256 * 16 + y / 256).
SDL_Surface* coordinatePicture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = Uint8(x & 255), p[1] = Uint8(y & 255), p[2] = Uint8((x >> 8) * 16 + (y >> 8));
            p[3] = 255;
        }
    return s;
}

// A software renderer on an XRGB screen, with a context whose world is the screen's pixels
// from the lower left.
struct Screen {
    int w, h;
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<SdlRenderContext> ctx;
    std::vector<SdlDrawCall> calls;
    Screen(int w_, int h_) : w(w_), h(h_) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ctx = std::make_unique<SdlRenderContext>(renderer);
        ctx->begin(nullptr, Affine2{1, 0, 0, -1, 0, float(h)}, {float(w), float(h)}, 0);
        ctx->setRecorder(&calls);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~Screen() {
        ctx.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Texture* picture(int tw, int th) {
        SDL_Surface* s = coordinatePicture(tw, th);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        return t;
    }
    // A screen pixel (top-left origin) as XRGB.
    Uint32 pixel(int x, int y) {
        SDL_RenderFlush(renderer);
        return static_cast<const Uint32*>(static_cast<const void*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch))[x];
    }
    // Pixels of the whole screen whose colour differs from `other`'s by more than the odd
    // unit of a format's rounding.
    long pixelsOffFrom(Screen& other) {
        long wrong = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                Uint32 p = pixel(x, y), q = other.pixel(x, y);
                for (int shift : {0, 8, 16})
                    if (std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) > 2) {
                        ++wrong;
                        break;
                    }
            }
        return wrong;
    }
    // The texel a screen pixel shows.
    std::pair<int, int> texelAt(int x, int y) {
        Uint32 v = pixel(x, y);
        int r = int((v >> 16) & 255), g = int((v >> 8) & 255), b = int(v & 255);
        return {(b >> 4) * 256 + r, (b & 15) * 256 + g};
    }
};

TEST(SoftwareCopy, ALargeShearedPictureShowsEachTexelWhereItsTriangleMapsIt) {
    // Sheared past a turned copy, so it is drawn as triangles. SDL's own fill shifts the picture
    // of a large triangle (and reads outside it for some), never a small one's.
    struct Case {
        int sw, sh, qw, qh;
        float shear;  // pixels the upper edge leans over
    };
    const Case cases[] = {
        {640, 960, 380, 550, 2},
        {1280, 1920, 760, 1100, 3},
        {1440, 2160, 900, 900, 4},
        {1440, 2160, 1400, 2100, 6},
    };
    for (const Case& c : cases) {
        Screen screen(c.sw, c.sh);
        SDL_Texture* tex = screen.picture(c.qw, c.qh);
        ASSERT_NE(tex, nullptr);
        float x0 = float(c.sw - c.qw) / 2 + 0.3f, y0 = float(c.sh - c.qh) / 2 + 0.2f;
        // World corners (y up): lower left, lower right, upper right, upper left.
        Vec2 corners[4] = {{x0, y0},
                           {x0 + float(c.qw), y0 + 0.5f},
                           {x0 + float(c.qw) + c.shear, y0 + float(c.qh)},
                           {x0 + c.shear, y0 + float(c.qh) - 0.5f}};
        screen.ctx->drawQuad(tex, corners, {0, 0}, {1, 1}, Color::white(), Material::Mode::Normal);
        // The two triangles as drawn: screen corners with their texel coordinates.
        struct Corner {
            float x, y, u, v;
        };
        Corner k[4];
        const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i)
            k[i] = {corners[i].x, float(c.sh) - corners[i].y, uvs[i][0] * float(c.qw),
                    uvs[i][1] * float(c.qh)};
        const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
        long seen = 0, off = 0;
        for (int y = 0; y < c.sh; y += 3)
            for (int x = 0; x < c.sw; x += 3)
                for (const auto& t : tris) {
                    const Corner &a = k[t[0]], &b = k[t[1]], &d = k[t[2]];
                    float px = float(x) + 0.5f, py = float(y) + 0.5f;
                    float area = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
                    float l0 = ((b.x - px) * (d.y - py) - (d.x - px) * (b.y - py)) / area;
                    float l1 = ((d.x - px) * (a.y - py) - (a.x - px) * (d.y - py)) / area;
                    float l2 = 1 - l0 - l1;
                    if (l0 < 0.01f || l1 < 0.01f || l2 < 0.01f) continue;
                    float u = l0 * a.u + l1 * b.u + l2 * d.u, v = l0 * a.v + l1 * b.v + l2 * d.v;
                    auto [gu, gv] = screen.texelAt(x, y);
                    ++seen;
                    if (std::abs(float(gu) - u) > 2.5f || std::abs(float(gv) - v) > 2.5f) ++off;
                }
        ASSERT_GT(seen, 0);
        EXPECT_LT(double(off) / double(seen), 0.001)
            << c.qw << "x" << c.qh << " on " << c.sw << "x" << c.sh << ": " << off << " of " << seen
            << " pixels show the wrong texel";
        SDL_DestroyTexture(tex);
    }
}

TEST(SoftwareCopy, APictureAFractionOfAPixelOffItsSizeShowsWhatSdlsScaledCopyShows) {
    // Sizes as the drawing's arithmetic hands them over: a hair off, or half a pixel. SDL drops
    // the fractions (299.99997 rows are 299) and scales the picture into what is left; the
    // context shows just that, and once the size holds copies it unscaled from a look of
    // exactly those pixels.
    struct Case {
        int tw, th;
        float x, y, w, h;  // where it is drawn, world pixels from the lower left
    };
    const Case cases[] = {
        {320, 450, 10, 20, 319.99997f, 449.99997f},
        {320, 450, 10, 20, 320.00003f, 450.00003f},
        {428, 300, 10.25f, 20.5f, 427.5f, 300.4f},
        {428, 300, 3.7f, 5.2f, 428.6f, 299.3f},
        {64, 32, 0, 0, 64.00001f, 31.99999f},
        {55, 40, 10, 431.136f, 45, 32.727f},  // a corner button drawn smaller
        {480, 480, -0.4f, -0.3f, 480.8f, 480.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.tw << "x" << c.th << " drawn at " << c.w << "x" << c.h);
        // The quad's corners on screen (from the top left), and SDL's rectangle between them.
        const float left = c.x, right = c.x + c.w, top = 480 - (c.y + c.h), bottom = 480 - c.y;
        const SDL_FRect at{left, top, right - left, bottom - top};
        // The picture is opaque: SDL's smoothed copy of it in the frame's format, unblended.
        Screen sdl(480, 480);
        SDL_Surface* rgba = coordinatePicture(c.tw, c.th);
        SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB888, 0);
        SDL_Texture* raw = SDL_CreateTextureFromSurface(sdl.renderer, xrgb);
        SDL_FreeSurface(xrgb);
        SDL_FreeSurface(rgba);
        ASSERT_NE(raw, nullptr);
        SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
        SDL_RenderCopyF(sdl.renderer, raw, nullptr, &at);
        SDL_RenderFlush(sdl.renderer);

        Screen screen(480, 480);
        auto sprite = std::make_shared<Sprite>("test/coordinates", coordinatePicture(c.tw, c.th),
                                               float(c.tw), float(c.th));
        Vec2 corners[4] = {{c.x, c.y}, {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}};
        for (int frame = 0; frame < 8; ++frame) {
            screen.calls.clear();
            screen.ctx->beginFrame();
            SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
            SDL_RenderClear(screen.renderer);
            screen.ctx->drawSprite(*sprite, corners, {0, 0}, {1, 1}, Color::white(),
                                   Material::Mode::Normal);
            ASSERT_EQ(screen.calls.size(), 1u);
            EXPECT_EQ(screen.pixelsOffFrom(sdl), 0) << "frame " << frame;
        }
        // By now a plain copy, on whole pixels.
        const SdlDrawCall& last = screen.calls[0];
        int lw = 0, lh = 0;
        SDL_QueryTexture(last.texture, nullptr, nullptr, &lw, &lh);
        EXPECT_EQ(last.dest.w, float(lw));
        EXPECT_EQ(last.dest.h, float(lh));
        EXPECT_EQ(last.dest.x, std::trunc(at.x));
        EXPECT_EQ(last.dest.y, std::trunc(at.y));
        SDL_DestroyTexture(raw);
    }
}

TEST(SoftwareCopy, APictureTurnedByUnderHalfAPixelIsCopiedTexelForTexel) {
    Screen screen(480, 480);
    SDL_Texture* tex = screen.picture(320, 450);
    ASSERT_NE(tex, nullptr);
    Affine2 turn = Affine2::trs({60.3f + 160, 10.3f + 225}, 0.02f, {1, 1});
    Vec2 corners[4] = {turn.apply({-160, -225}), turn.apply({160, -225}), turn.apply({160, 225}),
                       turn.apply({-160, 225})};
    screen.ctx->drawQuad(tex, corners, {0, 0}, {1, 1}, Color::white(), Material::Mode::Normal);
    ASSERT_EQ(screen.calls.size(), 1u);
    const SDL_FRect& d = screen.calls[0].dest;
    EXPECT_EQ(d.w, 320.0f);
    EXPECT_EQ(d.h, 450.0f);
    int left = int(d.x), top = int(d.y);
    long wrong = 0;
    for (int ty = 0; ty < 450; ++ty)
        for (int tx = 0; tx < 320; ++tx)
            if (left + tx < screen.w && top + ty < screen.h &&
                screen.texelAt(left + tx, top + ty) != std::pair{tx, ty})
                ++wrong;
    EXPECT_EQ(wrong, 0);
    SDL_DestroyTexture(tex);
}

TEST(SoftwareCopy, ASeeThroughFillBlendsAsSdlsOwnFill) {
    // Drawn another way for speed: it must still land on the same pixels in the same colour.
    struct Case {
        float x, y, w, h;  // from the top left
        Color color;
    };
    const Case cases[] = {
        {0, 0, 480, 480, {41 / 255.0f, 20 / 255.0f, 51 / 255.0f, 0.6f}},
        {-30.5f, 100.25f, 300.7f, 500, {1, 1, 1, 0.5f}},
        {12.75f, 7.5f, 200.5f, 130.9f, {0.2f, 0.9f, 0.4f, 1 / 255.0f}},
        {12.75f, 7.5f, 200.5f, 130.9f, {0.2f, 0.9f, 0.4f, 254 / 255.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        Screen sdl(480, 480), screen(480, 480);
        for (Screen* s : {&sdl, &screen}) {  // over a picture with detail everywhere
            SDL_Texture* under = s->picture(480, 480);
            SDL_RenderCopy(s->renderer, under, nullptr, nullptr);
            SDL_RenderFlush(s->renderer);
            SDL_DestroyTexture(under);
        }
        SDL_Color k{toByte(c.color.r), toByte(c.color.g), toByte(c.color.b), toByte(c.color.a)};
        SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.renderer, k.r, k.g, k.b, k.a);
        SDL_FRect at{c.x, c.y, c.w, c.h};
        SDL_RenderFillRectF(sdl.renderer, &at);
        Vec2 corners[4] = {{c.x, 480 - c.y - c.h},
                           {c.x + c.w, 480 - c.y - c.h},
                           {c.x + c.w, 480 - c.y},
                           {c.x, 480 - c.y}};
        screen.ctx->drawQuad(nullptr, corners, {0, 0}, {1, 1}, c.color, Material::Mode::Normal);
        EXPECT_EQ(screen.pixelsOffFrom(sdl), 0);
    }
}

TEST(SoftwareCopy, APictureGoesIntoItsTextureInTheColoursSdlGivesIt) {
    // Every channel value in every place, with see-through pixels among them.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 67, 61, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < pic->h; ++y)
        for (int x = 0; x < pic->w; ++x) {
            Uint8* p = static_cast<Uint8*>(pic->pixels) + y * pic->pitch + x * 4;
            p[0] = Uint8(x * 4), p[1] = Uint8(y * 4), p[2] = Uint8(x * y), p[3] = Uint8(x + y * 3);
        }
    struct Case {
        Uint32 format;
        Uint32 mask;  // the bits that hold colour
    };
    for (Case c :
         {Case{SDL_PIXELFORMAT_ARGB8888, 0xFFFFFFFFu}, Case{SDL_PIXELFORMAT_RGB888, 0xFFFFFFu}}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        const int pitch = pic->w * 4;
        std::vector<Uint32> ours(size_t(pic->w * pic->h)), sdls(ours.size());
        ASSERT_TRUE(swapRedAndBlue(pic, c.format, ours.data(), pitch));
        ASSERT_EQ(SDL_ConvertPixels(pic->w, pic->h, pic->format->format, pic->pixels, pic->pitch,
                                    c.format, sdls.data(), pitch),
                  0);
        long wrong = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            wrong += (ours[i] & c.mask) != (sdls[i] & c.mask);
        EXPECT_EQ(wrong, 0);
    }
    std::vector<Uint32> out(size_t(pic->w * pic->h));
    EXPECT_FALSE(swapRedAndBlue(pic, SDL_PIXELFORMAT_RGB565, out.data(), pic->w * 4));
    SDL_FreeSurface(pic);
}

}  // namespace
