#pragma once

#include <cstdint>
#include <string>

namespace kv {

enum class TextAlign { Left, Centre, Right };

struct TextFormat {
    // A face name as the art asks for it ("Arial", "Verdana Bold"); see Fonts.h for the mapping.
    std::string face = "Arial";
    double size = 12; // em size in texels
    uint32_t colour = 0x000000; // 0xRRGGBB
    bool bold = false;
    TextAlign align = TextAlign::Left;
    double leading = 0; // extra space between lines, in texels
};

} // namespace kv
