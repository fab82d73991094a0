#pragma once
// The tests register the game's types the way the game itself does.

#include "app/GameTypes.h"

namespace quorvel::testing {

using quorvel::registerGameTypes;

}  // namespace quorvel::testing
