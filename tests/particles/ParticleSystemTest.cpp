// Particle systems through the frame: emission, lifetimes, stopping, child systems, time scale,
// spaces, seeds and drawing.
#include "tests/particles/ParticleFixture.h"

#include <algorithm>

using namespace quorvel;
using quorvel::particletest::DrawRecorder;
using quorvel::particletest::ParticleTest;

namespace {

// Relies on getParticles listing particles in birth order, so the last entry is the youngest. With
// no particles it returns 0, so a caller comparing ids should first know that some are still
// alive.
uint32_t newestId(const ParticleSystem& ps) {
    std::vector<ParticleSystem::Particle> all;
    ps.getParticles(all);
    return all.empty() ? 0 : all.back().id;
}

// The 10 s lifetime from quietSystem outlasts the 120 frames run here, so no particle dies and
// each count is simply the total emitted so far.
TEST_F(ParticleTest, EmissionFollowsRateAndBurstsCycleByCycle) {
    ParticleSystem* once = quietSystem("Once");
    ParticleSystem* loop = quietSystem("Loop");
    ParticleSystem* capped = quietSystem("Capped");
    for (ParticleSystem* ps : {once, loop, capped}) {
        ps->duration = 1;
        ps->rateOverTime = 10;
        // In the first cycle the second burst falls at 0.55 × 60 = frame 33, between two
        // checkpoints: frame 30 has 5 + 5 = 10, frame 34 has 5 + 5 + 3 = 13. The looping system
        // starts its second cycle at frame 61, where the opening burst takes 18 to 23.
        ps->bursts = {{0, 5}, {0.55f, 3}};
    }
    once->looping = false;
    capped->maxParticles = 12;

    struct Checkpoint {
        int frame, once, loop;
    };
    // 60 frames a second: the rate gives one particle every 6 frames.
    const Checkpoint table[] = {{1, 5, 5},    {30, 10, 10}, {34, 13, 13},
                                {60, 18, 18}, {61, 18, 23}, {120, 18, 36}};
    int frame = 0;
    for (const Checkpoint& c : table) {
        // Checkpoint frames count from the start of the test, so only the difference is stepped:
        // 1, 29, 4, 26, 1 and 59 frames.
        host->step(c.frame - frame);
        frame = c.frame;
        loop->play();  // already playing: the cycle goes on, its bursts do not repeat
        EXPECT_EQ(once->particleCount(), c.once) << "frame " << c.frame;
        EXPECT_EQ(loop->particleCount(), c.loop) << "frame " << c.frame;
        // The cap first bites at frame 34, where 13 would be out but only 12 fit. Nothing dies to
        // make room, so the count stays at 12 from there on.
        EXPECT_EQ(capped->particleCount(), std::min(c.loop, 12)) << "frame " << c.frame;
    }
    // Past its duration a one-shot system no longer emits but plays while its particles live.
    EXPECT_FALSE(once->isEmitting());
    // The particles are at most 2 s old here and live for 10 s, so they keep the one-shot system
    // playing.
    EXPECT_TRUE(once->isPlaying());
    EXPECT_TRUE(loop->isEmitting());
}

TEST_F(ParticleTest, LifetimeEndsParticlesAndStopLetsTheLiveOnesFinish) {
    ParticleSystem* ps = quietSystem("Spray");
    ps->rateOverTime = 60;
    ps->startLifetime = 0.5f;
    host->step(60);
    EXPECT_NEAR(ps->particleCount(), 30, 1);  // one a frame, each living 30 frames

    ps->stop();
    EXPECT_FALSE(ps->isEmitting());
    // An explicit stop ends the playing state at once, even with particles out, unlike a one-shot
    // system that runs past its duration. Only isAlive still reports the remaining particles.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    uint32_t lastBorn = newestId(*ps);
    int before = ps->particleCount();
    host->step(15);
    // Some must survive here, or the id comparison below would see newestId's 0 for an empty
    // system.
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), before);
    EXPECT_EQ(newestId(*ps), lastBorn);  // nothing new after the stop
    // 15 + 16 = 31 frames since the stop, one more than the 30 a particle lives, so even the last
    // one born is gone.
    host->step(16);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());

    ParticleSystem* puff = quietSystem("Puff");
    puff->looping = false;
    puff->duration = 0.2f;
    puff->startLifetime = 0.4f;
    puff->bursts = {{0, 3}};
    host->step(18);  // 0.3 s: emission over, particles still out
    EXPECT_EQ(puff->particleCount(), 3);
    EXPECT_TRUE(puff->isPlaying());
    // 30 frames in all, 0.5 s, which is past the 0.4 s lifetime. With emission over and no
    // particles left, the system stops by itself.
    host->step(12);
    EXPECT_EQ(puff->particleCount(), 0);
    EXPECT_FALSE(puff->isPlaying());
    EXPECT_TRUE(puff->isStopped());
}

TEST_F(ParticleTest, PlayAndStopReachChildSystemsOnly) {
    ParticleSystem* root = quietSystem("Effect");
    ParticleSystem* child = quietSystem("Foam", &root->gameObject());
    ParticleSystem* grandchild = quietSystem("Bubbles", &child->gameObject());
    ParticleSystem* sibling = quietSystem("Other");
    std::vector<ParticleSystem*> tree{root, child, grandchild};
    for (ParticleSystem* ps : {root, child, grandchild, sibling}) {
        ps->rateOverTime = 30;
        // The systems would otherwise start by themselves, and the checks on what play reaches
        // need them stopped. Passing false limits the call to the one system, so each is stopped
        // in its own right.
        ps->stop(false);
    }
    grandchild->gameObject().setActive(false);

    root->play(false);
    EXPECT_TRUE(root->isEmitting());
    EXPECT_FALSE(child->isEmitting());

    root->play();
    for (ParticleSystem* ps : tree)
        EXPECT_TRUE(ps->isEmitting()) << ps->name();  // inactive ones too
    EXPECT_FALSE(sibling->isEmitting());
    grandchild->gameObject().setActive(true);
    host->step(10);
    for (ParticleSystem* ps : tree)
        EXPECT_GT(ps->particleCount(), 0) << ps->name();
    EXPECT_EQ(sibling->particleCount(), 0);

    // Deactivation clears a system; with playOnAwake it plays again when reactivated.
    child->gameObject().setActive(false);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_EQ(grandchild->particleCount(), 0);
    EXPECT_FALSE(grandchild->isEmitting());
    // Set while the object is inactive, so that reactivating the parent restarts the child but
    // leaves this one silent.
    grandchild->playOnAwake = false;
    child->gameObject().setActive(true);
    EXPECT_TRUE(child->isEmitting());
    EXPECT_FALSE(grandchild->isEmitting());
    grandchild->play();
    // Five frames at 30 a second give the restarted systems particles, which the isAlive checks
    // after the stop depend on.
    host->step(5);

    // The sibling has to be emitting before the root stops, otherwise its check could not tell
    // whether the stop had reached it.
    sibling->play();
    root->stop();
    for (ParticleSystem* ps : tree)
        EXPECT_FALSE(ps->isEmitting()) << ps->name();
    EXPECT_TRUE(sibling->isEmitting());

    root->clear(false);
    EXPECT_FALSE(root->isAlive(false));
    EXPECT_TRUE(root->isAlive(true));  // the children still show particles
    root->clear();
    EXPECT_FALSE(root->isAlive(true));
}

TEST_F(ParticleTest, TimeScaleZeroFreezesParticlesAndEmission) {
    ParticleSystem* ps = quietSystem("Spray");
    ps->rateOverTime = 30;
    ps->startSpeed = 2;
    ps->startLifetime = 1;
    host->step(20);
    std::vector<ParticleSystem::Particle> before, after;
    ps->getParticles(before);
    ASSERT_FALSE(before.empty());

    engine().setTimeScale(0);
    // At normal speed these 30 frames would add about 15 particles and move the old ones, so the
    // exact comparisons below fail if any scaled time passes.
    host->step(30);
    ps->getParticles(after);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].position, before[i].position);
        EXPECT_EQ(after[i].remainingLifetime, before[i].remainingLifetime);
    }

    engine().setTimeScale(1);
    host->step();
    ps->getParticles(after);
    // The front particle is the same one in both lists: it has lived about 21 of its 60 frames.
    // One frame at speed 2 moves it about 0.033 units.
    EXPECT_NE(after.front().position, before.front().position);
}

TEST_F(ParticleTest, SpacesDirectionAndGravity) {
    ParticleSystem* world = quietSystem("World");
    ParticleSystem* local = quietSystem("Local");
    world->simulationSpace = ParticleSystem::SimulationSpace::World;
    world->emit(1);
    local->emit(1);
    for (ParticleSystem* ps : {world, local})
        ps->gameObject().transform().setPosition({3, 0, 0});
    host->step();
    std::vector<ParticleSystem::Particle> p;
    world->getParticles(p);
    EXPECT_NEAR(world->worldPosition(p[0]).x, 0, 1e-5);  // stays where it was born
    // Born while the object is at x = 3, before it moves to -1. It is the second particle of this
    // system, hence p[1] below.
    world->emit(1);
    world->gameObject().transform().setPosition({-1, 0, 0});
    world->getParticles(p);
    EXPECT_NEAR(world->worldPosition(p[1]).x, 3, 1e-5);
    local->getParticles(p);
    EXPECT_NEAR(local->worldPosition(p[0]).x, 3, 1e-5);  // follows its object

    // Emission direction turns with the object: +x in a quarter-turned object flies up.
    ParticleSystem* jet = quietSystem("Jet");
    jet->simulationSpace = ParticleSystem::SimulationSpace::World;
    jet->shape.direction = {1, 0};
    // No spread, so the velocity can be checked exactly: (1, 0) turned a quarter is (0, 1), times
    // speed 2 gives (0, 2).
    jet->shape.angle = 0;
    jet->startSpeed = 2;
    jet->gameObject().transform().setRotation(90);
    jet->emit(1);
    jet->getParticles(p);
    EXPECT_NEAR(p[0].velocity.x, 0, 1e-5);
    EXPECT_NEAR(p[0].velocity.y, 2, 1e-5);

    // Gravity pulls down the screen in both spaces, whichever way the object is turned.
    ParticleSystem* drop = quietSystem("Drop");
    drop->simulationSpace = ParticleSystem::SimulationSpace::World;
    ParticleSystem* turned = quietSystem("Turned");
    // This system stays in local space, so its stored positions turn with the object. The checks
    // below therefore go through worldPosition, while the world-space one is read directly.
    turned->gameObject().transform().setRotation(90);
    for (ParticleSystem* ps : {drop, turned}) {
        ps->gravityModifier = 1;
        ps->emit(1);
    }
    host->step(60);
    drop->getParticles(p);
    EXPECT_NEAR(p[0].velocity.y, -9.81f, 1e-3);
    // Velocity is updated before position, so step n moves the particle n × 9.81 / 3600. Summing n
    // from 1 to 60 gives 1830 and a fall of about 4.987 units, against 4.905 for the continuous
    // formula; the tolerance tells them apart.
    const float fall = -9.81f / 3600 * 60 * 61 / 2;  // a step-wise fall for a second
    EXPECT_NEAR(p[0].position.y, fall, 1e-3);
    turned->getParticles(p);
    EXPECT_NEAR(turned->worldPosition(p[0]).x, 0, 1e-3);
    EXPECT_NEAR(turned->worldPosition(p[0]).y, fall, 1e-3);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    auto run = [&](unsigned seed) {
        // Seeding comes before the system is created, so everything it draws from the engine's
        // generator follows from the seed.
        engine().random().seed(seed);
        ParticleSystem* ps = quietSystem("Random");
        ps->rateOverTime = 30;
        ps->startSpeed = {1, 3};
        ps->startLifetime = {1, 2};
        ps->startSize = {0.5f, 1};
        ps->shape.type = ParticleShape::Type::Circle;
        ps->shape.radius = 1;
        host->step(10);
        std::vector<ParticleSystem::Particle> out;
        ps->getParticles(out);
        // The old system must be gone before the next run, or it could go on emitting and take
        // numbers from the same generator.
        destroy(&ps->gameObject());
        host->step();
        std::vector<float> values;
        for (auto& p : out)
            values.insert(values.end(), {p.position.x, p.position.y, p.startSize, p.startLifetime});
        return values;
    };
    // The declarators are evaluated from left to right, so the three runs follow one another on
    // the same host.
    std::vector<float> a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, DrawsOneBatchOfTurnedFadingQuads) {
    ParticleSystem* ps = quietSystem("Glow");
    ps->gameObject().transform().setPosition({1, 0, 0});
    ps->startSize = 0.5f;
    ps->startLifetime = 1;
    ps->startRotation = 90;
    ps->startColor = {1, 0, 0, 1};
    ps->colorOverLifetime = {Color::white(), Color{1, 1, 1, 0}};
    ps->sizeOverLifetime = {1, 0};
    ps->material = Material::named("additive");
    ps->emit(2);
    host->step(30);  // half their life

    // The recorder keeps only drawGeometry calls and ignores drawQuad, so the batch count also
    // shows that both particles went out as a single mesh.
    DrawRecorder ctx;
    ps->draw(ctx);
    ASSERT_EQ(ctx.batches.size(), 1u);
    const auto& b = ctx.batches[0];
    // Each particle is a quad of 4 vertices and two triangles, 6 indices, so two particles give 8
    // and 12.
    EXPECT_EQ(b.vertices.size(), 8u);
    EXPECT_EQ(b.indices.size(), 12u);
    EXPECT_EQ(b.mode, Material::Mode::Additive);
    // Half size at half life; the lower-left corner (-0.125, -0.125) turned a quarter is
    // (0.125, -0.125) from (1, 0).
    EXPECT_NEAR(b.vertices[0].position.x, 432.5f, 1e-3);
    // The corner lies at (1.125, -0.125) in the world. The recorder's view maps it to x = 320 +
    // 112.5 and, with y pointing down, y = 480 + 12.5.
    EXPECT_NEAR(b.vertices[0].position.y, 492.5f, 1e-3);
    EXPECT_NEAR(b.vertices[0].color.r, 1, 1e-5);
    // Start colour and colour over lifetime are multiplied: red times half-faded white is (1, 0,
    // 0, 0.5). Green would not be 0 if the lifetime colour replaced the start colour.
    EXPECT_NEAR(b.vertices[0].color.g, 0, 1e-5);
    EXPECT_NEAR(b.vertices[0].color.a, 0.5f, 0.02f);
}

}  // namespace
