// Particles entering listed trigger colliders, reported after the physics steps.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "tests/particles/ParticleFixture.h"

#include <set>

using namespace quorvel;
using quorvel::particletest::ParticleTest;

namespace {

struct TriggerListener : Behaviour {
    int calls = 0;
    bool endThem = false;
    std::vector<uint32_t> ids;
    std::vector<std::string> colliders;
    std::vector<float> xs;  // where each was when reported
    void OnParticleTrigger() override {
        ++calls;
        auto* ps = gameObject().getComponent<ParticleSystem>();
        std::vector<ParticleSystem::Particle> entered;
        std::vector<Collider2D*> hit;
        int n = ps->getTriggerParticles(entered, &hit);
        for (int i = 0; i < n; ++i) {
            ids.push_back(entered[size_t(i)].id);
            xs.push_back(ps->worldPosition(entered[size_t(i)]).x);
            colliders.push_back(hit[size_t(i)] ? hit[size_t(i)]->name() : "-");
        }
        if (!endThem) return;
        for (auto& p : entered)
            p.remainingLifetime = 0;
        ps->setTriggerParticles(entered);
    }
};

struct ParticleTriggerTest : ParticleTest {
    BoxCollider2D* box(const std::string& name, Vec2 at) {
        GameObject* o = engine().createObject(name);
        o->transform().setPosition({at.x, at.y, 0});
        auto* c = o->addComponent<BoxCollider2D>();
        c->isTrigger = true;
        return c;
    }
};

TEST_F(ParticleTriggerTest, ParticlesEnteringAColliderAreReportedOnceEach) {
    BoxCollider2D* spot = box("Spot", {2, 0});
    BoxCollider2D* off = box("Off", {2, 0});
    off->setEnabled(false);
    box("Unlisted", {4, 0});

    // Three particles fly through the spot along +x and on past the unlisted box.
    ParticleSystem* jet = quietSystem("Jet");
    jet->simulationSpace = ParticleSystem::SimulationSpace::World;
    jet->shape.direction = {1, 0};
    jet->shape.angle = 0;
    jet->startSpeed = 2;
    jet->bursts = {{0, 3}};
    jet->trigger.setCollider(1, spot);
    jet->trigger.setCollider(0, off);  // listed first, but disabled
    auto* jetEars = jet->gameObject().addComponent<TriggerListener>();

    // Four particles born inside two overlapping listed boxes stay there.
    BoxCollider2D* wide = box("Wide", {6.2f, 0});
    BoxCollider2D* first = box("First", {6, 0});
    ParticleSystem* still = quietSystem("Still");
    still->gameObject().transform().setPosition({6, 0, 0});
    still->bursts = {{0, 4}};
    still->trigger.setCollider(0, first);
    still->trigger.setCollider(1, wide);
    auto* stillEars = still->gameObject().addComponent<TriggerListener>();

    host->step(150);               // 2.5 s: the jet's particles are past both boxes
    EXPECT_EQ(jetEars->calls, 1);  // all three entered on the same step
    EXPECT_EQ(std::set<uint32_t>(jetEars->ids.begin(), jetEars->ids.end()).size(), 3u);
    EXPECT_EQ(jetEars->colliders, std::vector<std::string>(3, "Spot"));
    for (float x : jetEars->xs)
        EXPECT_NEAR(x, 1.5f, 0.05f);  // just over the spot's near edge
    EXPECT_EQ(stillEars->ids.size(), 4u);
    EXPECT_EQ(stillEars->colliders, std::vector<std::string>(4, "First"));  // first listed

    // Leaving and coming back is a new entry (Local space: the particles go with the object).
    still->gameObject().transform().setPosition({-5, 0, 0});
    host->step(2);
    still->gameObject().transform().setPosition({6, 0, 0});
    host->step(2);
    EXPECT_EQ(stillEars->ids.size(), 8u);

    // A handler can end the particles it was given.
    ParticleSystem* doomed = quietSystem("Doomed");
    doomed->gameObject().transform().setPosition({2, 0, 0});
    doomed->trigger.setCollider(0, spot);
    doomed->gameObject().addComponent<TriggerListener>()->endThem = true;
    doomed->emit(5);
    host->step(3);
    EXPECT_EQ(doomed->particleCount(), 0);

    // A disabled module reports nothing.
    still->trigger.enabled = false;
    still->clear();
    still->emit(2);
    host->step(2);
    EXPECT_EQ(stillEars->ids.size(), 8u);
}

}  // namespace
