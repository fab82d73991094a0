#pragma once
// Colours the touched zone with the dye loaded from the colour popup.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class Image;

class DyeCombScript : public BaseObjectScript {
public:
    // The dye sample: shown once a colour is chosen, in that colour.
    Handle<Image> imgDye;
    Handle<GameObject> centerPos;
    void init() override;
    void Update() override;
    // A colour has been chosen: the dye sample is shown.
    bool loaded() const;
    void touchEvent() override;
    void showEffect() override;
    void runAction(GameObject* piece) override;
    void runEnd() override;
};

}  // namespace quorvel
