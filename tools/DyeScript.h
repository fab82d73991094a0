#pragma once
// The dye bottle: its template makes a tap open the colour popup.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class DyeScript : public BaseObjectScript {};

}  // namespace quorvel
