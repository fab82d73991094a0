#pragma once
// The headband kit: its template makes a tap open the headband popup.

#include "tools/BaseObjectScript.h"

namespace quorvel {

class KitHeadbandScript : public BaseObjectScript {};

}  // namespace quorvel
