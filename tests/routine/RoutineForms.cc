// Routine forms the build refuses. Each is compiled on its own (FORM=n) and must fail with the
// rule's own message; form 0, the way routines are written, must compile.
#include "engine/routine/Routine.h"

namespace quorvel {

struct Part : Object {
    int n = 0;
#if FORM == 0
    // A member routine; other objects by handle, plain values by pointer.
    Routine member(Handle<Part> other, int* counter) {
        co_await NextFrame{};
        ++n;
        if (other) ++*counter;
    }
#elif FORM == 1
    // A static routine reaching its component by pointer.
    static Routine byPointer(Part* self) {
        co_await NextFrame{};
        ++self->n;
    }
#elif FORM == 2
    // A static routine reaching its component by handle.
    static Routine byHandle(Handle<Part> self) {
        co_await NextFrame{};
        if (self) ++self->n;
    }
#elif FORM == 3
    // A member routine holding another object by pointer.
    Routine holdsPointer(Part* other) {
        co_await NextFrame{};
        ++other->n;
    }
#elif FORM == 4
    // A member routine holding another object by reference.
    Routine holdsReference(Part& other) {
        co_await NextFrame{};
        ++other.n;
    }
#elif FORM == 5
    // A lambda routine, whatever it captures.
    void start() {
        auto r = [this]() -> Routine {
            co_await NextFrame{};
            ++n;
        };
        (void)r;
    }
#endif
};

}  // namespace quorvel
