/*
 * Gives each World a serial counting from 1, clears current_ on destruction and drops services
 * from the back.
 */
#include "engine/scene/World.h"

namespace quorvel {

namespace {
uint64_t gLastSerial = 0;
}

World::World() : serial_(++gLastSerial) {}

World::~World() {
    if (current_ == this) current_ = nullptr;
}

void World::releaseServices() {
    while (!services_.empty())
        services_.pop_back();
}

}  // namespace quorvel
