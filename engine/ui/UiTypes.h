#pragma once
// Registration of the UI controls (Selectable, Button, Slider, Dropdown) for data files.

namespace quorvel {

class Registry;

void registerUiTypes(Registry& r);

}  // namespace quorvel
