#include "screens/StoreNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace kv {

namespace {

// The fewest significant digits that read back as `value`, and the power of ten of the first:
// 1250 gives "125" and 3. printf rounds correctly, so the first precision that round-trips is the
// shortest one.
std::pair<std::string, int> shortestDigits(double value) {
    char text[40];
    for (int precision = 0;; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, value);
        if (precision >= 16 || std::strtod(text, nullptr) == value) break;
    }
    std::string_view all(text);
    size_t e = all.find('e');
    std::string digits;
    for (char c : all.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    return {digits, std::atoi(text + e + 1)};
}

} // namespace

// Fixed-point, shortest round trip: the general shortest form would write 100000 as "1e+05",
// which is no length a player can read and no best length the store can read back. Digits past
// the shortest ones are zeros.
std::string decimalText(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // From 2^53 on every double is a whole number, written out in full.
    if (std::fabs(value) >= 0x1p53) {
        char text[512];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    auto [digits, exponent] = shortestDigits(std::fabs(value));
    std::string text = std::signbit(value) ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        text += digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        text += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    }
    return text;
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
