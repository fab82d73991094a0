#pragma once

namespace quorvel {

class Registry;

// The UI types, for data files: graphics, canvases, texts and the controls (Selectable,
// Button, Slider, Dropdown).
void registerUiTypes(Registry& r);

}  // namespace quorvel
