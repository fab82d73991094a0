// A frame that would draw what the last one drew is left out; any change that shows is drawn,
// and a left-out frame reads back as the picture drawing it would have made.
#include "RenderFixture.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"

#include <functional>
#include <vector>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

class RedrawTest : public RenderTest {
public:
    Camera* cam = nullptr;
    SpriteRenderer* front = nullptr;
    SpriteRenderer* back = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;

    // A camera, two overlapping sprites, an overlay image and a text; resources from the
    // test's folder first.
    void build() {
        HeadlessHost::Config c = config();
        c.screenSize = {200, 200};
        c.draw = true;
        startHost(c);
        cam = camera();
        back = sprite("Back", kBlue, {0.2f, 0});
        front = sprite("Front", kRed, {0, 0}, 1);
        Canvas* overlay = canvas(Canvas::RenderMode::ScreenSpaceOverlay, 0);
        image = RenderTest::image(overlay, kGreen, {-70, 70}, {40, 40});
        GameObject* go = engine().createObject("Label", true);
        go->transform().setParent(&overlay->transform(), false);
        dynamic_cast<RectTransform*>(&go->transform())->sizeDelta = {200, 60};
        label = go->addComponent<Text>();
        label->text = "A";
        label->fontSize = 40;
    }
    RenderSystem& rs() { return *host->renderSystem(); }
    std::vector<Uint8> picture() {
        SDL_Surface* s = rs().readPixels({0, 0, 200, 200});
        std::vector<Uint8> out(static_cast<Uint8*>(s->pixels),
                               static_cast<Uint8*>(s->pixels) + s->pitch * s->h);
        SDL_FreeSurface(s);
        return out;
    }
    // What the frame shows now against drawing it afresh.
    bool showsWhatADrawWould() {
        std::vector<Uint8> shown = picture();
        rs().requestRedraw();
        uint64_t drawn = rs().framesDrawn();
        rs().renderFrame();
        return rs().framesDrawn() == drawn + 1 && picture() == shown;
    }
};

TEST_F(RedrawTest, AFrameThatChangesNothingIsNotDrawn) {
    registerEngineTypes(registry);
    build();
    host->step(2);
    uint64_t drawn = rs().framesDrawn();
    host->step(10);
    EXPECT_EQ(rs().framesDrawn(), drawn);
    EXPECT_GE(rs().framesSkipped(), 10u);
    EXPECT_TRUE(near(pixel(100, 100), kRed));
    EXPECT_TRUE(showsWhatADrawWould());
}

TEST_F(RedrawTest, EveryKindOfChangeThatShowsIsDrawn) {
    registerEngineTypes(registry);
    write("animations/Grow.json", R"({ "layers": [ { "name": "Base", "states": [
        { "name": "still", "clip": "still" }, { "name": "grow", "clip": "grow" } ] } ],
        "clips": { "still": { "length": 0 },
                   "grow": { "length": 0.1, "curves": [ { "property": "localScale",
                     "keys": [ { "t": 0, "v": [1, 1] }, { "t": 0.1, "v": [0.5, 0.5] } ] } ] } } })");
    struct Case {
        const char* what;
        std::function<void(RedrawTest&)> change;
        int changingFrames = 1;  // frames drawn before it is still again
    };
    const Case cases[] = {
        {"a sprite moves",
         [](RedrawTest& t) {
             t.front->transform().setPosition({0.3f, 0, 0});
         }},
        {"a sprite turns", [](RedrawTest& t) { t.front->transform().setLocalRotation(30); }},
        {"a sprite is scaled",
         [](RedrawTest& t) {
             t.front->transform().setLocalScale({0.5f, 0.5f, 1});
         }},
        {"a sprite changes its picture",
         [](RedrawTest& t) { t.front->sprite = solidSprite(60, 60); }},
        {"a sprite changes colour", [](RedrawTest& t) { t.front->color = kGreen; }},
        {"a sprite changes material",
         [](RedrawTest& t) { t.front->material = Material::named("additive"); }},
        {"a property block tints a renderer",
         [](RedrawTest& t) {
             MaterialPropertyBlock b;
             b.setColor("_Color", {0.5f, 0.5f, 0.5f, 1});
             t.front->setPropertyBlock(b);
         }},
        {"sorting order swaps two sprites", [](RedrawTest& t) { t.back->sortingOrder = 5; }},
        {"a sprite's object is switched off",
         [](RedrawTest& t) { t.front->gameObject().setActive(false); }},
        {"a renderer is disabled", [](RedrawTest& t) { t.front->setEnabled(false); }},
        {"a UI image changes colour", [](RedrawTest& t) { t.image->color = kBlue; }},
        {"a UI image moves",
         [](RedrawTest& t) {
             dynamic_cast<RectTransform*>(&t.image->transform())->anchoredPosition = {0, -60};
         }},
        {"a text changes", [](RedrawTest& t) { t.label->text = "B"; }},
        {"a text changes colour", [](RedrawTest& t) { t.label->color = kBlue; }},
        {"the camera zooms", [](RedrawTest& t) { t.cam->orthographicSize = 2; }},
        {"the camera moves",
         [](RedrawTest& t) {
             t.cam->transform().setPosition({0.5f, 0, -10});
         }},
        {"the camera's background changes", [](RedrawTest& t) { t.cam->backgroundColor = kGreen; }},
        {"a new object appears",
         [](RedrawTest& t) {
             t.sprite("New", kGreen, {-0.5f, -0.5f}, 9);
         }},
        {"an object is destroyed", [](RedrawTest& t) { destroy(&t.back->gameObject()); }},
        {"particles are emitted",
         [](RedrawTest& t) {
             auto* ps = t.engine().createObject("Glow")->addComponent<ParticleSystem>();
             ps->rateOverTime = 0;
             ps->startSpeed = 1;
             ps->startLifetime = 0.05f;
             ps->sprite = solidSprite(10, 10);
             ps->emit(3);
         },
         4},
        {"an animator plays a clip",
         [](RedrawTest& t) {
             ASSERT_TRUE(t.load(R"({ "name": "Cam", "components": [
                                   { "type": "Camera", "orthographicSize": 1 } ] },
                                 { "name": "Grower", "components": [
                                   { "type": "Animator", "controller": "Grow" } ] })"));
             GameObject* g = &t.find<Animator>("Grower")->gameObject();
             auto* r = g->addComponent<SpriteRenderer>();
             r->sprite = solidSprite(100, 100);
             r->sortingOrder = 20;
             t.host->step(2);
             t.find<Animator>("Grower")->play("grow");
         },
         8},
        {"the window asks for its picture again", [](RedrawTest& t) { t.rs().requestRedraw(); }},
    };
    for (const Case& c : cases) {
        build();
        host->step(3);
        c.change(*this);
        uint64_t drawn = rs().framesDrawn();
        host->step(8);
        EXPECT_GE(rs().framesDrawn(), drawn + 1) << c.what << ": the change was not drawn";
        EXPECT_LE(rs().framesDrawn(), drawn + uint64_t(c.changingFrames)) << c.what;
        EXPECT_TRUE(showsWhatADrawWould()) << c.what << ": the picture is stale";
    }
}

}  // namespace
