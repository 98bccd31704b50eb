#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

class Image;
struct Snake;

// The palette and the skins: which colours a snake wears along its body, the colour of its
// steering arrows and, for a few skins, an antenna or head ornaments.
class Skins {
public:
    static constexpr int kColours = 29;
    static constexpr int max_skin_cv = 43;

    // The shared bulb images of the antenna skins; a skin whose bulb is not set yet shows none.
    struct Bulbs {
        Image* acbulb = nullptr;
        Image* cdbulb = nullptr;
        Image* bulb37 = nullptr;
        Image* bulb39 = nullptr;
        Image* bulb42 = nullptr;
    };

    // The palette's channels and every skin's colour sequence.
    Skins();

    // 0xRRGGBB of a colour number; black for a number outside the palette.
    uint32_t colour(int c) const;
    // The palette colour brightened toward white for the steering arrows.
    uint32_t arrowColour(int c) const;
    // The colour numbers of a skin from the head backwards; repeated along the body.
    const std::vector<int>& sequence(int skin) const { return rbcs_pre.at(static_cast<size_t>(skin)); }

    // Gives the snake the look of the skin. A number outside 0..43 is brought into range the way
    // snake creation does it (see requestedSkin).
    void setSkin(Snake& snake, int skin) const;
    // Skins above the last one fold back onto the eight single-colour skins; a negative number,
    // which no stored value can hold, does the same from the other side.
    static int requestedSkin(int skin);

    std::array<uint8_t, kColours> rrs{}, ggs{}, bbs{};
    std::vector<std::vector<int>> rbcs_pre;
    Bulbs bulbs;

private:
    void applySpecialParts(Snake& snake, int skin) const;
};

} // namespace kv
