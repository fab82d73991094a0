// Trigger calls and point queries through scene objects and the frame.
#include "engine/host/HeadlessHost.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Records the callbacks as strings in arrival order, so a test can compare a whole history at
// once. A null collider is written as "-", which is how the destruction case shows up.
struct Listener : Behaviour {
    std::vector<std::string> heard;
    void OnTriggerEnter2D(Collider2D* o) override {
        heard.push_back("enter:" + (o ? o->name() : "-"));
    }
    void OnTriggerStay2D(Collider2D*) override { heard.push_back("stay"); }
    void OnTriggerExit2D(Collider2D* o) override {
        heard.push_back("exit:" + (o ? o->name() : "-"));
    }
};

struct ColliderTest : ::testing::Test {
    Registry registry;
    std::unique_ptr<HeadlessHost> host;
    GameObject *sensor = nullptr, *spot = nullptr;
    Listener* listener = nullptr;
    // Both objects get a box, but only Sensor is a trigger and has a listener, so every recorded
    // line is from its side. Spot starts at x = 5, clear of Sensor, so no contact exists until a
    // test moves it. The registry is declared before the host and is therefore destroyed after it.
    void SetUp() override {
        registerEngineTypes(registry);
        HeadlessHost::Config c;
        c.frameTime = 0.02f;  // one physics step per frame
        host = std::make_unique<HeadlessHost>(registry, c);
        sensor = host->engine().createObject("Sensor");
        sensor->addComponent<BoxCollider2D>()->isTrigger = true;
        listener = sensor->addComponent<Listener>();
        spot = host->engine().createObject("Spot");
        spot->addComponent<BoxCollider2D>();
        spot->transform().setPosition({5, 0, 0});
    }
};

TEST_F(ColliderTest, EnterStayExitFollowTheObjects) {
    host->step();
    EXPECT_TRUE(listener->heard.empty());
    spot->transform().setPosition({0.5f, 0, 0});
    // Two frames give two physics steps: the first reports the enter, the second a stay.
    host->step(2);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"enter:Spot", "stay"}));
    spot->transform().setPosition({5, 0, 0});
    host->step();
    ASSERT_EQ(listener->heard.size(), 3u);
    EXPECT_EQ(listener->heard.back(), "exit:Spot");
}

TEST_F(ColliderTest, DeactivationAndDestructionEndContacts) {
    spot->transform().setPosition({0, 0, 0});
    host->step();
    ASSERT_EQ(listener->heard, (std::vector<std::string>{"enter:Spot"}));
    spot->setActive(false);
    host->step();
    EXPECT_EQ(listener->heard.back(), "exit:Spot");
    spot->setActive(true);
    host->step();
    EXPECT_EQ(listener->heard.back(), "enter:Spot");
    spot->getComponent<BoxCollider2D>()->setEnabled(false);
    host->step();
    EXPECT_EQ(listener->heard.back(), "exit:Spot");
    spot->getComponent<BoxCollider2D>()->setEnabled(true);
    // Makes the contact again, so that destroying Spot has something to end.
    host->step();
    destroy(spot);
    host->step(2);
    EXPECT_EQ(listener->heard.back(), "exit:-");  // the other side is gone by then
}

TEST_F(ColliderTest, PointQueriesSeeMovedAndScaledObjects) {
    // No frame runs between these moves and the queries, so the queries themselves have to see the
    // new transforms. For a 1 by 1 box scaled by 3 in x, the area is x 0.5..3.5 and y 1.5..2.5:
    // 3.2 is inside, 2.7 is above.
    spot->transform().setPosition({2, 2, 0});
    spot->transform().setLocalScale({3, 1, 1});
    EXPECT_EQ(Physics2D::overlapPointAll({3.2f, 2}).size(), 1u);
    EXPECT_TRUE(Physics2D::overlapPointAll({2, 2.7f}).empty());
    // Triggers are found by point queries too.
    auto both = Physics2D::overlapPointAll({0, 0});
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0]->name(), "Sensor");
    EXPECT_FALSE(Physics2D::raycast({9, 9}, {0, 0}));
}

}  // namespace
