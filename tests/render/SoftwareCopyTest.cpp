// What the software renderer is handed: large triangles in pieces it fills right, and pictures
// within a pixel of their own size copied at that size. Read back texel by texel from a
// picture whose every texel says where it comes from.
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
    // The texel a screen pixel (top-left origin) shows.
    std::pair<int, int> texelAt(int x, int y) {
        SDL_RenderFlush(renderer);
        Uint32 v = static_cast<const Uint32*>(static_cast<const void*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch))[x];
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

TEST(SoftwareCopy, APictureWithinAPixelOfItsSizeIsCopiedTexelForTexel) {
    // Sizes as the drawing's arithmetic hands them over: a hair off, or half a pixel.
    struct Case {
        int tw, th;
        float x, y, w, h;  // where it is drawn, world pixels from the lower left
        float turn = 0;    // degrees about its centre
    };
    const Case cases[] = {
        {320, 450, 10, 20, 319.99997f, 449.99997f},
        {428, 300, 10.25f, 20.5f, 427.5f, 300.4f},
        {428, 300, 3.7f, 5.2f, 428.6f, 299.3f},
        {64, 32, 0, 0, 64.00001f, 31.99999f},
        {480, 480, -0.4f, -0.3f, 480.8f, 480.6f},
        {320, 450, 60.3f, 10.3f, 320, 450, 0.02f},  // turned so little no corner moves half a pixel
    };
    for (const Case& c : cases) {
        Screen screen(480, 480);
        SDL_Texture* tex = screen.picture(c.tw, c.th);
        ASSERT_NE(tex, nullptr);
        Affine2 turn = Affine2::trs({c.x + c.w / 2, c.y + c.h / 2}, c.turn, {1, 1});
        Vec2 corners[4] = {turn.apply({-c.w / 2, -c.h / 2}), turn.apply({c.w / 2, -c.h / 2}),
                           turn.apply({c.w / 2, c.h / 2}), turn.apply({-c.w / 2, c.h / 2})};
        screen.ctx->drawQuad(tex, corners, {0, 0}, {1, 1}, Color::white(), Material::Mode::Normal);
        ASSERT_EQ(screen.calls.size(), 1u);
        const SDL_FRect& d = screen.calls[0].dest;
        EXPECT_EQ(d.w, float(c.tw)) << c.w;
        EXPECT_EQ(d.h, float(c.th)) << c.h;
        // Where SDL puts a rectangle at fractions of a pixel: a picture over the screen's edge
        // still reaches the far one.
        EXPECT_EQ(d.x, std::trunc(c.x)) << c.x;
        EXPECT_EQ(d.y, std::trunc(float(screen.h) - c.y - c.h)) << c.y;
        // Every texel once, in order: the screen pixel's offset from its texel never changes.
        int left = int(d.x), top = int(d.y);
        long wrong = 0;
        for (int ty = 0; ty < c.th; ++ty)
            for (int tx = 0; tx < c.tw; ++tx)
                if (left + tx >= 0 && left + tx < screen.w && top + ty >= 0 &&
                    top + ty < screen.h && screen.texelAt(left + tx, top + ty) != std::pair{tx, ty})
                    ++wrong;
        EXPECT_EQ(wrong, 0) << c.tw << "x" << c.th << " drawn at " << c.w << "x" << c.h;
        SDL_DestroyTexture(tex);
    }
}

}  // namespace
