#pragma once

namespace kv::effect {

// The effects are short and bright, so they are made at the device's own rate.
constexpr int kRate = 44100;
// Lengths in seconds.
constexpr double kClick = 0.06;
constexpr double kBoost = 0.6;
constexpr double kEat = 0.15;

} // namespace kv::effect
