#pragma once
// The hairpin kit: its template makes a tap open the hairpin popup.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class KitHairPinScript : public BaseObjectScript {};

}  // namespace quorvel
