// A trail following its object: points by distance, ageing out, clearing, the drawn strip.
#include "tests/particles/ParticleFixture.h"

using namespace quorvel;
using quorvel::particletest::DrawRecorder;
using quorvel::particletest::ParticleTest;

namespace {

struct TrailRendererTest : ParticleTest {
    GameObject* finger = nullptr;
    TrailRenderer* trail = nullptr;
    void SetUp() override {
        ParticleTest::SetUp();
        finger = engine().createObject("Finger");
        trail = finger->addComponent<TrailRenderer>();
        trail->time = 0.25f;  // 15 frames
        trail->minVertexDistance = 0.1f;
    }
    void moveTo(float x) {
        finger->transform().setPosition({x, 0, 0});
        host->step();
    }
};

TEST_F(TrailRendererTest, PointsComeWithDistanceAndAgeOut) {
    trail->time = 0.5f;
    for (int i = 0; i < 4; ++i)
        moveTo(0.06f * float(i));  // 0, 0.06, 0.12, 0.18: a point every 0.1 units
    EXPECT_EQ(trail->positionCount(), 2);
    for (int i = 1; i <= 12; ++i)
        moveTo(0.2f * float(i));
    EXPECT_EQ(trail->positionCount(), 13);  // 0.2 is too near 0.12
    EXPECT_NEAR(trail->getPosition(0).x, 0, 1e-5);

    host->step(40);  // standing still for longer than a point lives
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_NEAR(trail->getPosition(0).x, 2.4f, 1e-5);  // only where the object is now

    finger->setActive(false);  // an inactive trail takes no points
    moveTo(5);
    EXPECT_NEAR(trail->getPosition(trail->positionCount() - 1).x, 2.4f, 1e-5);
}

TEST_F(TrailRendererTest, ClearEmptiesTheTrailAndTheNextLineStartsAtTheObject) {
    for (int i = 0; i < 5; ++i)
        moveTo(0.2f * float(i));
    ASSERT_GT(trail->positionCount(), 1);
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0);
    DrawRecorder ctx;
    trail->draw(ctx);
    EXPECT_TRUE(ctx.batches.empty());

    moveTo(-3);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_NEAR(trail->getPosition(0).x, -3, 1e-5);
}

TEST_F(TrailRendererTest, DrawsAStripThatNarrowsAndFadesWithAge) {
    trail->startWidth = 0.4f;
    trail->endWidth = 0;
    trail->endColor = {1, 1, 1, 0};
    for (int i = 0; i < 6; ++i)
        moveTo(0.2f * float(i));
    DrawRecorder ctx;
    trail->draw(ctx);
    ASSERT_EQ(ctx.batches.size(), 1u);
    const auto& v = ctx.batches[0].vertices;
    ASSERT_EQ(v.size(), 12u);  // two per point
    EXPECT_EQ(ctx.batches[0].indices.size(), 30u);
    auto width = [&](size_t point) {
        return (v[point * 2].position - v[point * 2 + 1].position).length();
    };
    EXPECT_NEAR(width(5), 40, 1e-3);  // the newest point, at the object: 0.4 units
    EXPECT_LT(width(0), width(5));
    EXPECT_NEAR(v[10].color.a, 1, 1e-5);
    EXPECT_NEAR(v[0].color.a, 1 - 5.0f / 15, 1e-3);  // five frames old of fifteen
}

}  // namespace
