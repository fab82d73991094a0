/*
 * Checks trigger contacts, point queries and layer filtering directly on the physics world,
 * without scene objects. Changes to transforms, shapes, layers or the enabled state are made
 * between steps, and each step returns the list of contact events that follow from them. Lists are
 * compared whole, so order counts: exits caused by disabling or removing come first, then enters,
 * stays and the exits found during the step. Point queries need no step and see changes straight
 * away.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

namespace quorvel {

// Lets GoogleTest print readable events when a comparison fails. It is found through the namespace
// of TriggerEvent, so it has to stay outside the unnamed namespace below. The name table relies on
// Enter, Stay and Exit having the values 0, 1 and 2.
void PrintTo(const TriggerEvent& e, std::ostream* os) {
    static const char* kNames[] = {"Enter", "Stay", "Exit"};
    *os << kNames[e.kind] << "(" << e.a << "," << e.b << ")";
}

namespace {

using Events = std::vector<TriggerEvent>;
using Ids = std::vector<ColliderId>;

// Fills in position, rotation in degrees and scale, here unturned and unscaled.
ColliderTransform at(float x, float y) {
    return {{x, y}, 0, {1, 1}};
}

// In the expected events the collider created first is a, whichever of the two is the trigger.
TriggerEvent entered(ColliderId a, ColliderId b) {
    return {TriggerEvent::Enter, a, b};
}
TriggerEvent stayed(ColliderId a, ColliderId b) {
    return {TriggerEvent::Stay, a, b};
}
TriggerEvent exited(ColliderId a, ColliderId b) {
    return {TriggerEvent::Exit, a, b};
}

constexpr float kDt = 1.0f / 50.0f;

TEST(PhysicsWorldContacts, BoxPassingThroughTriggerEntersStaysAndExits) {
    PhysicsWorld world;
    ColliderId trigger = world.addBox(7, {{0, 0}, {1, 1}}, true, true, at(0, 0));
    ColliderId mover = world.addBox(8, {{0, 0}, {1, 1}}, false, true, at(-2.9f, 0));
    EXPECT_EQ(world.userData(trigger), 7u);
    EXPECT_TRUE(world.isTrigger(trigger));
    EXPECT_FALSE(world.isTrigger(mover));

    // Unit boxes overlap while the centres are less than 1 apart: x = -0.9 .. 0.7.
    std::vector<Events> perStep;
    for (int i = 0; i < 15; ++i) {
        // Setting the same transform again must not restart the contact.
        world.setTransform(trigger, at(0, 0));
        world.setTransform(mover, at(-2.9f + 0.4f * static_cast<float>(i), 0));
        perStep.push_back(world.step(kDt));
    }
    // Steps left empty are checked as well. At i = 4 the mover is at -1.3, still apart; i = 5
    // gives -0.9 and the enter, i = 9 gives 0.7 and the last stay, i = 10 gives 1.1 and the exit.
    std::vector<Events> expected(15);
    expected[5] = {entered(trigger, mover)};
    expected[6] = expected[7] = expected[8] = expected[9] = {stayed(trigger, mover)};
    expected[10] = {exited(trigger, mover)};
    EXPECT_EQ(perStep, expected);
}

TEST(PhysicsWorldContacts, ReshapingWhileOverlappingKeepsTheContact) {
    PhysicsWorld world;
    ColliderId trigger = world.addBox(0, {{0, 0}, {1, 1}}, true, true, at(0, 0));
    ColliderId other = world.addBox(0, {{0, 0}, {1, 1}}, false, true, at(0.5f, 0));
    EXPECT_EQ(world.step(kDt), Events{entered(trigger, other)});

    // Turning and scaling may rebuild the box inside the world, yet the pair must go on as a stay,
    // with no exit and enter in between.
    world.setTransform(other, {{0.5f, 0}, 30, {2, 2}});
    EXPECT_EQ(world.step(kDt), Events{stayed(trigger, other)});
    world.setShape(trigger, {{0.1f, 0}, {1.5f, 1}}, true);
    EXPECT_EQ(world.step(kDt), Events{stayed(trigger, other)});
    // Shrinking the box out of reach ends it.
    world.setShape(other, {{3, 0}, {0.1f, 0.1f}}, false);
    // The offset 3 is doubled by the scale and turned by 30 degrees, which puts the tiny box near
    // (5.7, 3), while the trigger ends at x = 0.85.
    EXPECT_EQ(world.step(kDt), Events{exited(trigger, other)});
}

TEST(PhysicsWorldContacts, TwoNonTriggersReportNothingUntilOneBecomesATrigger) {
    PhysicsWorld world;
    ColliderId a = world.addBox(0, {{0, 0}, {1, 1}}, false, true, at(0, 0));
    ColliderId b = world.addBox(0, {{0, 0}, {1, 1}}, false, true, at(0.2f, 0));
    for (int i = 0; i < 3; ++i) {
        world.setTransform(b, at(0.2f + 0.1f * static_cast<float>(i), 0));
        EXPECT_EQ(world.step(kDt), Events{});
    }
    // Nothing pushed them apart either.
    EXPECT_EQ(world.pointQuery({0.1f, 0}), (Ids{a, b}));

    // The last argument is the trigger flag. Switching it on in the middle of an overlap begins a
    // contact, and switching it off ends it, though neither box moves.
    world.setShape(b, {{0, 0}, {1, 1}}, true);
    EXPECT_EQ(world.step(kDt), Events{entered(a, b)});
    world.setShape(b, {{0, 0}, {1, 1}}, false);
    EXPECT_EQ(world.step(kDt), Events{exited(a, b)});
    EXPECT_EQ(world.step(kDt), Events{});
}

// Starts every test with two running contacts. The sensor covers x -1..1, first covers 0..1 and
// second -1..0. The step in SetUp uses up the enter events, so an undisturbed pair reports a stay
// from then on.
class PhysicsWorldEnding : public ::testing::Test {
protected:
    void SetUp() override {
        sensor = world.addBox(0, {{0, 0}, {2, 2}}, true, true, at(0, 0));
        first = world.addBox(0, {{0, 0}, {1, 1}}, false, true, at(0.5f, 0));
        second = world.addBox(0, {{0, 0}, {1, 1}}, false, true, at(-0.5f, 0));
        ASSERT_EQ(world.step(kDt), (Events{entered(sensor, first), entered(sensor, second)}));
    }
    PhysicsWorld world;
    ColliderId sensor = 0, first = 0, second = 0;
};

TEST_F(PhysicsWorldEnding, DisableDeliversExitAtNextStepAndNothingAfter) {
    world.setEnabled(first, false);
    EXPECT_FALSE(world.isEnabled(first));
    EXPECT_EQ(world.step(kDt), (Events{exited(sensor, first), stayed(sensor, second)}));
    // Moving a disabled collider must not bring it back into the world.
    world.setTransform(first, at(0.6f, 0));
    EXPECT_EQ(world.step(kDt), Events{stayed(sensor, second)});
    // The point lies inside both sensor and first, so the result shows that disabled colliders are
    // left out of queries.
    EXPECT_EQ(world.pointQuery({0.5f, 0}), Ids{sensor});
}

TEST_F(PhysicsWorldEnding, ReEnableEntersAgain) {
    world.setEnabled(first, false);
    EXPECT_EQ(world.step(kDt), (Events{exited(sensor, first), stayed(sensor, second)}));
    world.setEnabled(first, true);
    EXPECT_EQ(world.step(kDt), (Events{entered(sensor, first), stayed(sensor, second)}));
    EXPECT_EQ(world.step(kDt), (Events{stayed(sensor, first), stayed(sensor, second)}));

    // Off and on between two steps: the contact still ends and begins again.
    world.setEnabled(first, false);
    // The final state equals the one before, so comparing only states at each step would miss the
    // break.
    world.setEnabled(first, true);
    EXPECT_EQ(world.step(kDt),
              (Events{exited(sensor, first), entered(sensor, first), stayed(sensor, second)}));
}

TEST_F(PhysicsWorldEnding, DisabledColliderStartsNoContact) {
    // Overlaps all three boxes and is a trigger, so only its disabled state keeps it silent.
    ColliderId late = world.addBox(0, {{0, 0}, {1, 1}}, true, false, at(0, 0));
    EXPECT_FALSE(world.isEnabled(late));
    EXPECT_EQ(world.step(kDt), (Events{stayed(sensor, first), stayed(sensor, second)}));
}

TEST_F(PhysicsWorldEnding, RemoveDeliversExitsAtNextStepAndNothingAfter) {
    world.remove(sensor);
    // The collider is gone at once, but its exits wait for the next step and still carry its id.
    EXPECT_FALSE(world.contains(sensor));
    EXPECT_EQ(world.userData(sensor), 0u);
    EXPECT_EQ(world.step(kDt), (Events{exited(sensor, first), exited(sensor, second)}));
    world.setTransform(sensor, at(0, 0));  // stale ids are ignored
    world.setEnabled(sensor, true);
    EXPECT_EQ(world.step(kDt), Events{});
    // At y = 0.8 only the sensor reached this far; the other boxes end at 0.5.
    EXPECT_EQ(world.pointQuery({0, 0.8f}), Ids{});

    // Ids are never reused.
    ColliderId fresh = world.addBox(0, {{0, 0}, {1, 1}}, true, true, at(0.5f, 0));
    EXPECT_GT(fresh, second);
    // The new box covers x 0..1 and second ends at 0, so boxes that just meet at an edge count as
    // touching.
    EXPECT_EQ(world.step(kDt), (Events{entered(first, fresh), entered(second, fresh)}));
}

TEST_F(PhysicsWorldEnding, RemovingADisabledColliderAddsNoSecondExit) {
    world.setEnabled(first, false);
    // Disabling has already ended the contact, so removal must not queue another exit for the same
    // pair.
    world.remove(first);
    EXPECT_EQ(world.step(kDt), (Events{exited(sensor, first), stayed(sensor, second)}));
    EXPECT_EQ(world.step(kDt), Events{stayed(sensor, second)});
}

struct PointCase {
    Vec2 point;
    bool inside;
};

// Offset (1,0) and size (2,1), scaled by (2,3): centre (2,0), size (4,3); turned 90 degrees:
// centre (0,2), 3 wide and 4 tall; moved to (10,5): x 8.5..11.5, y 5..9.
TEST(PhysicsWorldPointQuery, TransformedBoxContainsExactlyItsArea) {
    PhysicsWorld world;
    ColliderId box = world.addBox(0, {{1, 0}, {2, 1}}, false, true, {{10, 5}, 90, {2, 3}});
    // The points just inside and just outside pin down each edge. The last two would be hits if a
    // step were skipped: an unturned box would cover x 10..14, and an unscaled offset would put
    // the box at y 4..8.
    const PointCase cases[] = {
        {{10, 7}, true},     {{8.6f, 5.1f}, true}, {{11.4f, 8.9f}, true},
        {{10, 8.8f}, true},  {{10, 4.9f}, false},  {{10, 9.2f}, false},
        {{8.4f, 7}, false},  {{11.6f, 7}, false},  {{13, 5}, false},  // unturned
        {{10, 4.5f}, false},                                          // offset not scaled
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "point " << c.point.x << "," << c.point.y);
        EXPECT_EQ(world.pointQuery(c.point), c.inside ? Ids{box} : Ids{});
    }
}

TEST(PhysicsWorldPointQuery, MirroredScaleMirrorsTheOffset) {
    PhysicsWorld world;
    // The offset 1 becomes -1, so the box covers x -1.5..-0.5 and keeps a positive size.
    ColliderId box = world.addBox(0, {{1, 0}, {1, 1}}, false, true, {{0, 0}, 0, {-1, 1}});
    EXPECT_EQ(world.pointQuery({-1, 0}), Ids{box});
    EXPECT_EQ(world.pointQuery({1, 0}), Ids{});
}

TEST(PhysicsWorldPointQuery, ResultsStayInCreationOrder) {
    PhysicsWorld world;
    Ids ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(world.addBox(0, {{0, 0}, {1, 1}}, i % 2 == 0, true, at(0, 0)));
    EXPECT_EQ(world.pointQuery({0, 0}), ids);

    // Re-inserting into Box2D's tree must not change the order.
    world.setEnabled(ids[1], false);
    EXPECT_EQ(world.pointQuery({0, 0}), (Ids{ids[0], ids[2], ids[3]}));
    world.setEnabled(ids[1], true);
    world.setTransform(ids[0], at(5, 0));
    // Away and back again before the step, so the box ends where it began but may sit elsewhere in
    // the tree.
    world.setTransform(ids[0], at(0, 0));
    world.step(kDt);
    EXPECT_EQ(world.pointQuery({0, 0}), ids);
}

TEST(PhysicsWorldDegenerate, ZeroAndNegativeSizesBecomeSpecks) {
    PhysicsWorld world;
    ColliderId sensor = world.addBox(0, {{0, 0}, {2, 2}}, true, true, at(0, 0));
    ColliderId zero = world.addBox(0, {{0, 0}, {0, 0}}, false, true, at(0.5f, 0));
    ColliderId negative = world.addBox(0, {{0, 0}, {-1, 2}}, false, true, at(-0.5f, 0));
    // The size is normal here; it is the zero scale that collapses the box.
    ColliderId flat = world.addBox(0, {{0, 0}, {1, 1}}, false, true, {{0, 0.5f}, 0, {0, 0}});
    EXPECT_EQ(world.step(kDt),
              (Events{entered(sensor, zero), entered(sensor, negative), entered(sensor, flat)}));
    // Specks still make contacts but cover almost nothing: 0.1 beside the centre of zero is
    // already outside.
    EXPECT_EQ(world.pointQuery({0.6f, 0}), Ids{sensor});
    // This point would be inside negative if its width were taken as 1, and inside flat if the
    // zero scale were ignored.
    EXPECT_EQ(world.pointQuery({-0.4f, 0.5f}), Ids{sensor});

    // The sensor becomes a speck itself, so the two boxes that stay put, 0.5 away, lose contact as
    // well.
    world.setShape(sensor, {{0, 0}, {0, -3}}, true);
    world.setTransform(zero, at(3, 0));
    EXPECT_EQ(world.step(kDt),
              (Events{exited(sensor, zero), exited(sensor, negative), exited(sensor, flat)}));
}

// Layer 1 touches only layer 2; the other low layers touch all but 1; 20 and 30 only each other.
TEST(PhysicsWorldLayers, PairsTheMasksForbidNeverTouchAndALayerChangeRefilters) {
    PhysicsWorld world;
    std::array<uint32_t, 32> masks;
    // Clears bit 1 everywhere first; the entries set below then replace the whole mask of their
    // layer.
    masks.fill(~0b10u);
    masks[1] = 0b100u;
    masks[2] = ~0u;
    masks[30] = 1u << 20;  // beyond Box2D's 16 filter bits
    masks[20] = 1u << 30;
    world.setLayerMasks(masks);
    ColliderId sensor = world.addBox(0, {{0, 0}, {1, 1}}, true, true, at(0, 0));
    ColliderId two = world.addBox(0, {{0, 0}, {1, 1}}, false, true, at(0.2f, 0));
    ColliderId three = world.addBox(0, {{0, 0}, {1, 1}}, false, true, at(-0.2f, 0));
    world.setLayer(sensor, 1);
    world.setLayer(two, 2);
    world.setLayer(three, 3);
    // Layers 1 and 3 forbid each other, so three stays out although it overlaps the sensor.
    EXPECT_EQ(world.step(kDt), Events{entered(sensor, two)});
    // Taps are not filtered.
    EXPECT_EQ(world.pointQuery({0, 0}), (Ids{sensor, two, three}));

    world.setLayer(sensor, 3);  // three joins; two (layer 2) still touches layer 3
    // Refiltering leaves a pair that is still allowed untouched: two goes on with a stay instead
    // of entering again.
    EXPECT_EQ(world.step(kDt), (Events{entered(sensor, three), stayed(sensor, two)}));
    world.setLayer(two, 1);
    // Layer 1 does not allow layer 3, so this contact ends without any movement. Sensor and three
    // share layer 3, whose mask includes itself.
    EXPECT_EQ(world.step(kDt), (Events{stayed(sensor, three), exited(sensor, two)}));

    world.setLayer(sensor, 30);
    world.setLayer(three, 29);
    world.setLayer(two, 20);
    // Layer 29 allows 30, but 30 allows only 20, so permission from one side is not enough and
    // three leaves.
    EXPECT_EQ(world.step(kDt), (Events{entered(sensor, two), exited(sensor, three)}));
}

}  // namespace
}  // namespace quorvel
