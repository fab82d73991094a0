#include "engine/scene/World.h"

namespace quorvel {

World::~World() {
    if (current_ == this) current_ = nullptr;
}

void World::releaseServices() {
    while (!services_.empty())
        services_.pop_back();
}

}  // namespace quorvel
