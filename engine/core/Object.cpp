/*
 * Gives every engine object a slot in one shared table and an id made of that slot's index and
 * generation. Construction takes a slot, destruction empties it and raises its generation, and
 * resolve compares generations, so an old id finds nothing once its slot is reused.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace quorvel {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // index 0 is never used
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[id_.index];
    assert(s.object == this);
    s.object = nullptr;
    // Generation 0 marks an empty id, so the counter wraps from 4294967295 to 1.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id_.index);
    --t.live;
}

Object* Object::resolve(ObjectId id) {
    if (!id) return nullptr;
    Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::liveCount() {
    return table().live;
}

}  // namespace quorvel
