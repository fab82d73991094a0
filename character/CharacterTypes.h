#pragma once

namespace quorvel {

class Registry;

// The character presentation's components: EquipVisualComponent and its equip records.
void registerCharacterTypes(Registry& r);

}  // namespace quorvel
