#pragma once
// Every component type of the game, registered in one place for the program, the tests and the
// benchmarks.

#include "character/CharacterTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/EngineTypes.h"
#include "framework/FrameworkTypes.h"
#include "frontend/FrontendTypes.h"
#include "hair/HairTypes.h"
#include "photo/PhotoTypes.h"
#include "salon/SalonTypes.h"
#include "tools/ToolTypes.h"

namespace quorvel {

inline void registerGameTypes(Registry& r) {
    registerEngineTypes(r);
    registerFrameworkTypes(r);
    registerCharacterTypes(r);
    registerHairTypes(r);
    registerToolTypes(r);
    registerSalonTypes(r);
    registerFrontendTypes(r);
    registerPhotoTypes(r);
}

}  // namespace quorvel
