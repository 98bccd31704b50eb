#pragma once

#include <string>

namespace kv {

// True when the text is the canonical decimal form of its own value ("2", "2.5"; not "02", "2.0",
// " 2" or ""), and then gives that value.
bool canonicalNumber(const std::string& text, double& value);
// A number as the player and the stores read it: whole numbers in plain digits, others in
// fixed-point decimals; never in exponent form.
std::string decimalText(double value);

} // namespace kv
