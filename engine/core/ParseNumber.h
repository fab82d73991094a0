#pragma once
// Numbers written in data text (action messages, event arguments): plain decimals only, so
// "nan", "inf", "0x5", "1e3" and " 5" are faults instead of values.

#include <string_view>

namespace quorvel {

// "5", "-12", "0.25", ".5" → true; anything else ("+5", "1e3"), or beyond a float → false.
bool parseDecimal(std::string_view s, float& out);
// "-12", "5" → true; anything else, or a value beyond an int → false.
bool parseDecimalInt(std::string_view s, int& out);

}  // namespace quorvel
