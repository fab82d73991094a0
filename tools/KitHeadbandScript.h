#pragma once
// The headband kit: a tap opens the headband popup.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class KitHeadbandScript : public BaseObjectScript {
public:
    void touchEvent() override;
};

}  // namespace quorvel
