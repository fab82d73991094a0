// Particles and trails reach the screen through the cameras of a drawing headless host.
#include "engine/render/Camera.h"
#include "tests/particles/ParticleFixture.h"

#include <SDL.h>

using namespace quorvel;

namespace {

// Draws one glowing particle and one trail through a real camera on a 200 by 200 screen, then
// reads single pixels back. The white sprite built here lets the particle's own colour reach the
// screen unchanged, and the loose colour comparison allows for rounding. Objects are placed first,
// the host is then stepped, and the pixels are read last.
SpritePtr whiteSquare() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return std::make_shared<Sprite>("test/white", s, 32.0f, 32.0f);
}

// Alpha is not compared; three steps of 255 are allowed in each colour channel.
bool near(Color got, Color want) {
    const float tolerance = 3.0f / 255;
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

TEST(ParticleDrawingTest, ParticlesAndTrailsAreDrawnByTheCamera) {
    Registry registry;
    registerEngineTypes(registry);
    HeadlessHost::Config c;
    c.screenSize = {200, 200};
    c.draw = true;
    HeadlessHost host(registry, c);
    installParticles(host.engine());
    ASSERT_TRUE(host.drawing());

    // One world unit is 100 pixels; the origin is the screen's centre.
    GameObject* cam = host.engine().createObject("Camera");
    cam->transform().setPosition({0, 0, -10});
    // The orthographic size is half the height seen, so 200 pixels cover 2 units.
    cam->addComponent<Camera>()->orthographicSize = 1;
    cam->getComponent<Camera>()->backgroundColor = Color::black();

    auto* ps = host.engine().createObject("Glow")->addComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    // Half a unit is 50 pixels, so the square covers x 75 to 125 and y 25 to 75.
    ps->startSize = 0.5f;
    ps->startColor = {0, 1, 0, 1};
    ps->sprite = whiteSquare();
    ps->material = Material::named("additive");
    ps->gameObject().transform().setPosition({0, 0.5f, 0});
    ps->emit(1);

    GameObject* pen = host.engine().createObject("Pen");
    auto* trail = pen->addComponent<TrailRenderer>();
    trail->time = 10;
    trail->startWidth = trail->endWidth = 0.2f;
    trail->startColor = trail->endColor = {1, 0, 0, 1};
    // Each step lets the trail see one position. The strip runs from pixel x 20 to 180 and, 0.2
    // units wide, from y 140 to 160.
    for (float x : {-0.8f, 0.0f, 0.8f}) {
        pen->transform().setPosition({x, -0.5f, 0});
        host.step();
    }

    EXPECT_TRUE(near(host.pixel(100, 50), {0, 1, 0, 1}));   // the particle, 0.5 up
    EXPECT_TRUE(near(host.pixel(100, 150), {1, 0, 0, 1}));  // the trail, 0.5 down
    // Lies between the first two trail points, so the strip must be filled in between them.
    EXPECT_TRUE(near(host.pixel(40, 150), {1, 0, 0, 1}));
    EXPECT_TRUE(near(host.pixel(100, 100), {0, 0, 0, 1}));  // between them
    EXPECT_TRUE(near(host.pixel(100, 168), {0, 0, 0, 1}));  // past the trail's width
}

}  // namespace
