/*
 * Turns a whole string into a number, or returns false and leaves the output untouched. Both
 * functions use std::from_chars, which ignores the locale, and accept the result only when it
 * stopped at the very end of the text.
 */
#include "engine/core/ParseNumber.h"

#include <charconv>
#include <cmath>

namespace quorvel {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool parseDecimal(std::string_view s, float& out) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    size_t digits = 0, dots = 0;
    // from_chars would accept "inf" and "nan", so letters are refused here first.
    for (size_t k = i; k < s.size(); ++k) {
        if (isDigit(s[k]))
            ++digits;
        else if (s[k] == '.' && dots == 0)
            ++dots;
        else
            return false;
    }
    if (digits == 0) return false;
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseDecimalInt(std::string_view s, int& out) {
    if (s.empty() || (!isDigit(s[0]) && s[0] != '-')) return false;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = v;
    return true;
}

}  // namespace quorvel
