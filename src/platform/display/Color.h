#pragma once

#include <algorithm>
#include <cstdint>

namespace kv {

// Tints are 0xRRGGBB; white leaves a texture's colours as they are.
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlack = 0x000000;

// The channels of a 0xRRGGBB colour, and a colour from its channels.
constexpr uint8_t redOf(uint32_t rgb) { return static_cast<uint8_t>((rgb >> 16) & 0xFF); }
constexpr uint8_t greenOf(uint32_t rgb) { return static_cast<uint8_t>((rgb >> 8) & 0xFF); }
constexpr uint8_t blueOf(uint32_t rgb) { return static_cast<uint8_t>(rgb & 0xFF); }
constexpr uint32_t rgbOf(uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}

// One colour as the GPU reads it: bytes in R, G, B, A order on every machine.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// The vertex colour of a tinted quad: the tint scaled by alpha (premultiplied), alpha clamped to
// [0, 1] (NaN counts as 0). Every channel is rounded once, so alpha 1 keeps the tint exact.
inline Rgba8 premultiplied(uint32_t tint, float alpha) {
    float a = alpha > 0 ? std::min(alpha, 1.0f) : 0.0f;
    auto scale = [a](uint8_t c) { return static_cast<uint8_t>(static_cast<float>(c) * a + 0.5f); };
    return {scale(redOf(tint)), scale(greenOf(tint)), scale(blueOf(tint)), scale(255)};
}

} // namespace kv
