#include "screens/StoreNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kv {

// Fixed-point, shortest round trip: the general shortest form would write 100000 as "1e+05",
// which is no length a player can read and no best length the store can read back.
std::string decimalText(double value) {
    char text[512]; // room for the longest fixed-point double (about 330 characters)
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

bool canonicalNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
    if (decimalText(parsed) != text) return false;
    value = parsed;
    return true;
}

} // namespace kv
