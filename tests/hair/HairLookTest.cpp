// The hairstyle drawn on the seated customer: the back hair behind her, the middle hair and the
// fringe in front of her face, the accessories on top. Each zone is dyed its own colour so the
// pixels tell which layer is on top.

#include "engine/render/SpriteRenderer.h"
#include "tests/hair/HairFixture.h"

#include <cmath>
#include <cstdlib>

namespace quorvel::testing {
namespace {

class HairLookTest : public HairTest {
protected:
    void SetUp() override {
        root = freshTestFolder("quorvel-hairlook");
        registerGameTypes(registry);
        HeadlessHost::Config c;
        c.draw = true;
        host = std::make_unique<HeadlessHost>(registry, c);
    }
    // World point to screen pixel (camera at the origin, 19.2 units over 960 pixels).
    Color at(float x, float y) { return host->pixel(int(320 + 50 * x), int(480 - 50 * y)); }
};

bool close(Color a, Color b, float tol = 0.12f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

TEST_F(HairLookTest, ZonesLayerAroundTheFigure) {
    DataError err;
    const std::string file = QUORVEL_TEST_DATA_DIR "/HairStyleLook.json";
    ASSERT_TRUE(host->loadScene(file, err)) << err.str();
    host->step();
    const Color back{0.25f, 0.45f, 0.95f, 1}, middle{0.3f, 0.85f, 0.35f, 1},
        front{0.95f, 0.3f, 0.3f, 1};
    hair()->changeHairState(HairMainScript::HAIRSTATE::NORMAL);
    zone("Back")->changeColor(back);
    zone("Middle")->changeColor(middle);
    zone("Front")->changeColor(front);
    for (const char* z : {"Back", "Middle", "Front"})
        zone(z)->selectGrade(3);
    host->runSeconds(0.6f);
    if (const char* out = std::getenv("QUORVEL_HAIR_LOOK")) {
        EXPECT_TRUE(shotSaved(*host, out));
    }

    const float head = 0.22f;
    // Hair pixels are light grey art times the dye: compare hue, not exact values.
    auto hueOf = [](Color c) {
        float m = std::max({c.r, c.g, c.b});
        return m > 0 ? Color{c.r / m, c.g / m, c.b / m, 1} : c;
    };
    auto hueLike = [&](Color got, Color want) { return close(hueOf(got), hueOf(want), 0.15f); };
    // The fringe covers the forehead.
    EXPECT_TRUE(hueLike(at(0.6f, head + 1.4f), front));
    // A middle strand hangs in front of the cheek.
    EXPECT_TRUE(hueLike(at(-1.9f, head - 1.2f), middle));
    // The face itself shows: the back hair is behind the figure.
    Color face = at(0.0f, head - 0.5f);
    EXPECT_FALSE(hueLike(face, back));
    EXPECT_FALSE(hueLike(face, middle));
    // The back hair shows around the figure, where nothing is in front of it.
    int backPixels = 0;
    for (float y = head - 5.5f; y < head + 2.5f; y += 0.1f)
        for (float x = -3.5f; x < 3.5f; x += 0.1f)
            backPixels += hueLike(at(x, y), back) ? 1 : 0;
    EXPECT_GT(backPixels, 150);
}

}  // namespace
}  // namespace quorvel::testing
