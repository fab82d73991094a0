/*
 * Checks how a keyed curve is evaluated: the shape of each ease, the values held outside the keys,
 * stepped properties, keys at equal times and values with several components. Most expectations
 * build on twoKeys, whose segment lasts two seconds and rises by ten, so they can be worked out by
 * hand.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

CurveValue num(float x) {
    return {{x, 0, 0, 0}, 1};
}

AnimationCurveDef twoKeys(Ease ease, AnimProperty prop = AnimProperty::Alpha) {
    // The ease sits on the first key because a key shapes the segment that starts at it.
    return {"", prop, {{1, num(10), ease}, {3, num(20)}}};
}

// At t 1.5 a quarter of the segment has passed. EaseIn squares it, 0.0625 of the rise, giving
// 10.625; EaseOut gives 1 - 0.75 squared, or 14.375; EaseInOut gives twice the square, or 11.25.
TEST(AnimationCurve, EasesShapeTheSegment) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The segment runs from 10 at t=1 to 20 at t=3.
    const Case cases[] = {
        {Ease::Linear, 1.5f, 12.5f},     {Ease::Linear, 2, 15},
        {Ease::EaseIn, 1.5f, 10.625f},   {Ease::EaseIn, 2, 12.5f},
        {Ease::EaseOut, 1.5f, 14.375f},  {Ease::EaseOut, 2, 17.5f},
        {Ease::EaseInOut, 1.5f, 11.25f}, {Ease::EaseInOut, 2, 15},
        {Ease::EaseInOut, 2.5f, 18.75f}, {Ease::Step, 1.5f, 10},
        {Ease::Step, 2.99f, 10},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(evaluate(twoKeys(c.ease), c.t).scalar(), c.expected)
            << easeName(c.ease) << " at " << c.t;
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideTheKeys) {
    AnimationCurveDef c = twoKeys(Ease::EaseOut);
    EXPECT_FLOAT_EQ(evaluate(c, 0).scalar(), 10);
    EXPECT_FLOAT_EQ(evaluate(c, 1).scalar(), 10);
    EXPECT_FLOAT_EQ(evaluate(c, 3).scalar(), 20);
    EXPECT_FLOAT_EQ(evaluate(c, 99).scalar(), 20);
}

TEST(AnimationCurve, ActiveIsSteppedAndEqualTimesJump) {
    AnimationCurveDef active = twoKeys(Ease::Linear, AnimProperty::Active);
    active.keys[0].value = num(0);
    active.keys[1].value = num(1);
    // Although the key asks for a linear ease, the value stays 0; blending would give 0.95 here.
    EXPECT_EQ(evaluate(active, 2.9f).scalar(), 0);
    EXPECT_EQ(evaluate(active, 3).scalar(), 1);

    // Two keys at the same time: the later one wins from that time on.
    AnimationCurveDef jump{"", AnimProperty::Alpha, {{0, num(0)}, {1, num(0.5f)}, {1, num(1)}}};
    EXPECT_FLOAT_EQ(evaluate(jump, 0.5f).scalar(), 0.25f);
    EXPECT_FLOAT_EQ(evaluate(jump, 1).scalar(), 1);
}

TEST(AnimationCurve, BlendsEveryComponent) {
    AnimationCurveDef c{
        "A/B", AnimProperty::Color, {{0, {{0, 1, 0, 1}, 4}}, {2, {{1, 0, 0.5f, 0}, 4}}}};
    CurveValue v = evaluate(c, 1);
    EXPECT_EQ(v.count, 4);
    EXPECT_EQ(v.color(), Color(0.5f, 0.5f, 0.25f, 0.5f));

    AnimationCurveDef pos{"", AnimProperty::Position, {{0, {{0, 0}, 2}}, {1, {{4, 2}, 2}}}};
    EXPECT_EQ(evaluate(pos, 0.5f).vec3(7), Vec3(2, 1, 7));  // z left as it was
}

}  // namespace
}  // namespace quorvel
