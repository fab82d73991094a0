/*
 * Reads the nested values of a particle system from JSON and checks them, so that bad data is
 * reported with its path instead of reaching the simulation. The object codecs share two helpers:
 * objectWithKeys rejects unknown keys, then member reads the keys that are present and leaves the
 * others at their defaults. Apart from the trigger, a value is built or checked first and written
 * to `out` at the end, so a failed read leaves the caller's value as it was. The trigger's
 * collider list is also edited at run time, through bounds-checked access by index.
 */
#include "engine/particles/ParticleModules.h"

#include <initializer_list>

namespace quorvel {

namespace {

// Objects in data files name only the keys we know, so a typo is an error, not a default.
bool objectWithKeys(const Json& j, LoadContext& ctx, const std::string& path,
                    std::initializer_list<const char*> keys, const std::string& what) {
    // Built before the checks because both error messages quote it, for example "start, end".
    std::string list;
    for (const char* k : keys)
        list += (list.empty() ? "" : ", ") + std::string(k);
    if (!j.is_object()) return ctx.fail(path, "expected " + what + " object { " + list + " }");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        if (!known)
            return ctx.fail(path + "/" + it.key(),
                            "unknown key of " + what + " (expected " + list + ")");
    }
    return true;
}

// A missing key is a success and leaves `out` alone; a codec that requires a key must test for it
// separately.
template <class T>
bool member(T& out, const Json& j, const char* key, LoadContext& ctx, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    return FieldCodec<T>::read(out, *it, ctx, path + "/" + key);
}

}  // namespace

// Setting index 3 of an empty list makes four entries, the first three holding default handles. A
// negative index is ignored.
void ParticleTrigger::setCollider(int index, Collider2D* collider) {
    if (index < 0) return;
    if (size_t(index) >= colliders.size()) colliders.resize(size_t(index) + 1);
    colliders[size_t(index)] = Handle<Collider2D>(collider);
}

Collider2D* ParticleTrigger::getCollider(int index) const {
    if (index < 0 || size_t(index) >= colliders.size()) return nullptr;
    return colliders[size_t(index)].get();
}

// A plain 2 becomes the range 2 to 2. A number that fails the finiteAs test falls through to the
// array check and gets the same error as any other wrong type.
bool FieldCodec<ParticleRange>::read(ParticleRange& out, const Json& j, LoadContext& ctx,
                                     const std::string& path) {
    if (j.is_number() && finiteAs<float>(j)) {
        out = ParticleRange(j.get<float>());
        return true;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number() ||
        !finiteAs<float>(j[0]) || !finiteAs<float>(j[1]))
        return ctx.fail(path, "expected a number or [min, max]");
    ParticleRange r(j[0].get<float>(), j[1].get<float>());
    if (r.min > r.max) return ctx.fail(path, "min is above max");
    out = r;
    return true;
}

// Unlike a ParticleRange, the pair has no order to keep: [1, 0] is a valid fade from full to
// nothing.
bool FieldCodec<LifetimeFloat>::read(LifetimeFloat& out, const Json& j, LoadContext& ctx,
                                     const std::string& path) {
    if (j.is_number() && finiteAs<float>(j)) {
        out.start = out.end = j.get<float>();
        return true;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number() ||
        !finiteAs<float>(j[0]) || !finiteAs<float>(j[1]))
        return ctx.fail(path, "expected a number or [start, end]");
    out.start = j[0].get<float>();
    out.end = j[1].get<float>();
    return true;
}

bool FieldCodec<LifetimeColor>::read(LifetimeColor& out, const Json& j, LoadContext& ctx,
                                     const std::string& path) {
    // Starts from white at both ends, so a key left out means white and not the value `out` held
    // before.
    LifetimeColor c;
    if (!objectWithKeys(j, ctx, path, {"start", "end"}, "a colour-over-life")) return false;
    if (!member(c.start, j, "start", ctx, path) || !member(c.end, j, "end", ctx, path))
        return false;
    out = c;
    return true;
}

bool FieldCodec<ParticleBurst>::read(ParticleBurst& out, const Json& j, LoadContext& ctx,
                                     const std::string& path) {
    ParticleBurst b;
    if (!objectWithKeys(j, ctx, path, {"time", "count"}, "a burst")) return false;
    if (!member(b.time, j, "time", ctx, path) || !member(b.count, j, "count", ctx, path))
        return false;
    // Needed because member accepts a missing key: without this test {"time": 1} would load as a
    // burst of no particles. An explicit count of 0 is allowed.
    if (!j.contains("count")) return ctx.fail(path, "a burst needs a count");
    if (b.time < 0) return ctx.fail(path + "/time", "expected a time of 0 or more");
    if (b.count < 0) return ctx.fail(path + "/count", "expected a count of 0 or more");
    out = b;
    return true;
}

// Limits are checked after all keys are read, so they cover the defaults too: {"radius": 2} gives
// a cone with an angle of 25 pointing up.
bool FieldCodec<ParticleShape>::read(ParticleShape& out, const Json& j, LoadContext& ctx,
                                     const std::string& path) {
    ParticleShape s;
    if (!objectWithKeys(j, ctx, path, {"type", "radius", "angle", "size", "direction"}, "a shape"))
        return false;
    if (!member(s.type, j, "type", ctx, path) || !member(s.radius, j, "radius", ctx, path) ||
        !member(s.angle, j, "angle", ctx, path) || !member(s.size, j, "size", ctx, path) ||
        !member(s.direction, j, "direction", ctx, path))
        return false;
    if (s.radius < 0) return ctx.fail(path + "/radius", "expected a radius of 0 or more");
    if (s.angle < 0 || s.angle > 180)
        return ctx.fail(path + "/angle", "expected an angle from 0 to 180 degrees");
    // A zero vector has no direction to normalise when particles are emitted.
    if (s.direction.x == 0 && s.direction.y == 0)
        return ctx.fail(path + "/direction", "expected a direction other than [0, 0]");
    out = s;
    return true;
}

// Keys left out keep what `out` already holds, and `enabled` may already have changed when reading
// the colliders fails.
bool FieldCodec<ParticleTrigger>::read(ParticleTrigger& out, const Json& j, LoadContext& ctx,
                                       const std::string& path) {
    if (!objectWithKeys(j, ctx, path, {"enabled", "colliders"}, "a trigger")) return false;
    // Read in place: collider paths resolve later into the elements of `out.colliders`.
    return member(out.enabled, j, "enabled", ctx, path) &&
           member(out.colliders, j, "colliders", ctx, path);
}

}  // namespace quorvel
