#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

namespace quorvel {

namespace {

// Box2D needs a real polygon; a degenerate box becomes a speck with this half-width.
constexpr float kMinHalfExtent = 0.0005f;

using Pair = std::pair<ColliderId, ColliderId>;

float halfExtent(float size, float scale) {
    float h = size * std::fabs(scale) * 0.5f;
    return h > kMinHalfExtent ? h : kMinHalfExtent;  // also catches NaN
}

// Fixture user data: bit 0 set when the game's collider is a trigger, the layer above it.
// Every fixture is a Box2D sensor so the solver never moves anything; the trigger flag decides
// which pairs report. Box2D's filter bits are only 16 wide, so the layers are checked here too.
class TriggerPairFilter : public b2ContactFilter {
public:
    explicit TriggerPairFilter(const std::array<uint32_t, 32>& masks) : masks_(masks) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        uintptr_t da = a->GetUserData().pointer, db = b->GetUserData().pointer;
        unsigned la = unsigned(da >> 1) & 31u, lb = unsigned(db >> 1) & 31u;
        if (!(masks_[la] >> lb & 1u) || !(masks_[lb] >> la & 1u)) return false;
        return (da & 1u) || (db & 1u);
    }

private:
    const std::array<uint32_t, 32>& masks_;
};

ColliderId idOf(b2Fixture* f) {
    return static_cast<ColliderId>(f->GetBody()->GetUserData().pointer);
}

class PointCollector : public b2QueryCallback {
public:
    explicit PointCollector(b2Vec2 p) : point_(p) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (fixture->TestPoint(point_)) hits.push_back(idOf(fixture));
        return true;
    }
    std::vector<ColliderId> hits;

private:
    b2Vec2 point_;
};

}  // namespace

struct PhysicsWorld::Impl {
    struct Entry {
        b2Body* body = nullptr;  // owned by the world
        b2Fixture* fixture = nullptr;
        uint64_t userData = 0;
        BoxShape shape;
        ColliderTransform transform;
        bool trigger = false;
        bool enabled = true;
        int layer = 0;
    };

    std::array<uint32_t, 32> masks = allLayers();
    // Declared before the world, which keeps a pointer to it.
    TriggerPairFilter filter{masks};
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::map<ColliderId, Entry> colliders;
    ColliderId nextId = 1;
    std::vector<Pair> touching;  // reporting pairs overlapping after the last step, sorted
    std::vector<TriggerEvent> queuedExits;

    static std::array<uint32_t, 32> allLayers() {
        std::array<uint32_t, 32> m;
        m.fill(0xffffffffu);
        return m;
    }

    // Box2D filter bits are 16 wide: layers 16-31 share the top bit.
    static uint16_t bits16(uint32_t m) {
        return uint16_t((m & 0x7fffu) | ((m >> 15) ? 0x8000u : 0u));
    }
    static uintptr_t fixtureData(const Entry& e) {
        return (uintptr_t(e.layer) << 1) | (e.trigger ? 1u : 0u);
    }
    b2Filter filterOf(const Entry& e) const {
        b2Filter f;
        f.categoryBits = bits16(1u << e.layer);
        f.maskBits = bits16(masks[e.layer]);
        f.groupIndex = 0;
        return f;
    }

    Impl() {
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false);
    }

    Entry* find(ColliderId id) {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : &it->second;
    }
    const Entry* find(ColliderId id) const {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : &it->second;
    }

    // The body carries position and rotation; scale is baked into the polygon.
    void buildFixture(Entry& e) {
        if (e.fixture) e.body->DestroyFixture(e.fixture);
        Vec2 s = e.transform.scale;
        b2PolygonShape poly;
        poly.SetAsBox(halfExtent(e.shape.size.x, s.x), halfExtent(e.shape.size.y, s.y),
                      b2Vec2(e.shape.offset.x * s.x, e.shape.offset.y * s.y), 0.0f);
        // No skin: overlap should mean the boxes themselves overlap.
        poly.m_radius = 0.0f;
        b2FixtureDef def;
        def.shape = &poly;
        def.isSensor = true;
        def.density = 0.0f;
        def.userData.pointer = fixtureData(e);
        def.filter = filterOf(e);
        e.fixture = e.body->CreateFixture(&def);
    }

    // Contacts the filter now forbids end with the next step, and those it now allows begin
    // with it: setting the same transform makes Box2D look for new pairs before that step.
    void refilter(Entry& e) {
        e.fixture->SetFilterData(filterOf(e));
        e.body->SetTransform(e.body->GetPosition(), e.body->GetAngle());
    }

    // Ends every reported contact of `id` now; the Exits go out with the next step.
    void endContacts(ColliderId id) {
        auto keep = touching.begin();
        for (const Pair& p : touching) {
            if (p.first == id || p.second == id)
                queuedExits.push_back({TriggerEvent::Exit, p.first, p.second});
            else
                *keep++ = p;
        }
        touching.erase(keep, touching.end());
    }

    std::vector<Pair> overlappingPairs() {
        std::vector<Pair> now;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            ColliderId a = idOf(c->GetFixtureA()), b = idOf(c->GetFixtureB());
            now.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        return now;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

ColliderId PhysicsWorld::addBox(uint64_t userData, const BoxShape& shape, bool isTrigger,
                                bool enabled, const ColliderTransform& transform) {
    ColliderId id = impl_->nextId++;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(transform.position.x, transform.position.y);
    def.angle = transform.degrees * kDeg2Rad;
    def.gravityScale = 0.0f;
    def.allowSleep = false;
    def.awake = true;
    def.bullet = false;
    def.enabled = enabled;
    def.userData.pointer = id;

    Impl::Entry& e = impl_->colliders[id];
    e.body = impl_->world.CreateBody(&def);
    e.userData = userData;
    e.shape = shape;
    e.transform = transform;
    e.trigger = isTrigger;
    e.enabled = enabled;
    impl_->buildFixture(e);
    return id;
}

void PhysicsWorld::setShape(ColliderId id, const BoxShape& shape, bool isTrigger) {
    Impl::Entry* e = impl_->find(id);
    if (!e) return;
    if (e->shape.offset == shape.offset && e->shape.size == shape.size && e->trigger == isTrigger)
        return;
    e->shape = shape;
    e->trigger = isTrigger;
    impl_->buildFixture(*e);
}

void PhysicsWorld::setTransform(ColliderId id, const ColliderTransform& t) {
    Impl::Entry* e = impl_->find(id);
    if (!e) return;
    bool moved = e->transform.position != t.position || e->transform.degrees != t.degrees;
    bool rescaled = e->transform.scale != t.scale;
    e->transform = t;
    if (moved) e->body->SetTransform(b2Vec2(t.position.x, t.position.y), t.degrees * kDeg2Rad);
    if (rescaled) impl_->buildFixture(*e);
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    Impl::Entry* e = impl_->find(id);
    if (!e || e->enabled == enabled) return;
    e->enabled = enabled;
    if (!enabled) impl_->endContacts(id);
    e->body->SetEnabled(enabled);
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
    Impl::Entry* e = impl_->find(id);
    if (layer < 0 || layer >= 32) layer = 0;
    if (!e || e->layer == layer) return;
    e->layer = layer;
    e->fixture->GetUserData().pointer = Impl::fixtureData(*e);
    impl_->refilter(*e);
}

void PhysicsWorld::setLayerMasks(const std::array<uint32_t, 32>& masks) {
    impl_->masks = masks;
    for (auto& [id, e] : impl_->colliders)
        impl_->refilter(e);
}

void PhysicsWorld::remove(ColliderId id) {
    Impl::Entry* e = impl_->find(id);
    if (!e) return;
    impl_->endContacts(id);
    impl_->world.DestroyBody(e->body);
    impl_->colliders.erase(id);
}

std::vector<TriggerEvent> PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    // Nothing moves under the solver (all sensors, no gravity), so the step only refreshes
    // contacts; a zero step does that too.
    w.world.Step(dt > 0.0f ? dt : 0.0f, 1, 1);
    std::vector<Pair> now = w.overlappingPairs();

    std::vector<TriggerEvent> events = std::move(w.queuedExits);
    w.queuedExits.clear();
    std::vector<Pair> entered, stayed, exited;
    std::set_difference(now.begin(), now.end(), w.touching.begin(), w.touching.end(),
                        std::back_inserter(entered));
    std::set_intersection(now.begin(), now.end(), w.touching.begin(), w.touching.end(),
                          std::back_inserter(stayed));
    std::set_difference(w.touching.begin(), w.touching.end(), now.begin(), now.end(),
                        std::back_inserter(exited));
    events.reserve(events.size() + entered.size() + stayed.size() + exited.size());
    for (const Pair& p : entered)
        events.push_back({TriggerEvent::Enter, p.first, p.second});
    for (const Pair& p : stayed)
        events.push_back({TriggerEvent::Stay, p.first, p.second});
    for (const Pair& p : exited)
        events.push_back({TriggerEvent::Exit, p.first, p.second});
    w.touching = std::move(now);
    return events;
}

std::vector<ColliderId> PhysicsWorld::pointQuery(Vec2 worldPoint) const {
    b2Vec2 p(worldPoint.x, worldPoint.y);
    PointCollector collector(p);
    b2AABB box;
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    impl_->world.QueryAABB(&collector, box);
    std::sort(collector.hits.begin(), collector.hits.end());
    return std::move(collector.hits);
}

bool PhysicsWorld::contains(ColliderId id) const {
    return impl_->find(id) != nullptr;
}

uint64_t PhysicsWorld::userData(ColliderId id) const {
    const Impl::Entry* e = impl_->find(id);
    return e ? e->userData : 0;
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const Impl::Entry* e = impl_->find(id);
    return e && e->trigger;
}

bool PhysicsWorld::isEnabled(ColliderId id) const {
    const Impl::Entry* e = impl_->find(id);
    return e && e->enabled;
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

}  // namespace quorvel
