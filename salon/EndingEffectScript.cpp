/*
 * Defines OnEnable with an empty body, so enabling does nothing.
 */
#include "salon/EndingEffectScript.h"

namespace quorvel {

void EndingEffectScript::OnEnable() {}

}  // namespace quorvel
