#pragma once
// Drying tool: warm air and wind-swayed hair while dragged; finishes washing.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class DryerScript : public BaseObjectScript {
public:
    void startParticle() override;
    void stopParticle() override;
    void nextStep() override;
};

}  // namespace quorvel
