#include "render/Skins.h"

#include "game/world/Snake.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kv {

namespace {

constexpr uint32_t kPalette[Skins::kColours] = {
    0xC080FF, 0x9099FF, 0x80D0D0, 0x80FF80, 0xEEEE70, 0xFFA060, 0xFF9090, 0xFF4040, 0xE030E0, 0xFFFFFF,
    0x9099FF, 0x505050, 0xFFC050, 0x288860, 0x6475FF, 0x7886FF, 0x4854FF, 0xA050FF, 0xFFE040, 0x3844FF,
    0x3844FF, 0x4E23C0, 0xFF5609, 0x65C8E8, 0x808490, 0x3CC048, 0x00FF53, 0xD94545, 0xFF4040,
};

// A run of n copies of one colour.
struct Run {
    int colour;
    int count = 1;
};

std::vector<int> runs(std::initializer_list<Run> list) {
    std::vector<int> out;
    for (const Run& r : list) out.insert(out.end(), static_cast<size_t>(r.count), r.colour);
    return out;
}

std::vector<std::vector<int>> buildSequences() {
    std::vector<std::vector<int>> s(Skins::max_skin_cv + 1);
    for (int skin = 0; skin <= 8; ++skin) s[static_cast<size_t>(skin)] = {skin};
    s[9] = runs({{7}, {9}, {7}, {9}, {7}, {9}, {7}, {9}, {7}, {9}, {7}, {10, 9}});
    s[10] = runs({{9, 5}, {1, 5}, {7, 5}});
    s[11] = runs({{11, 5}, {7, 5}, {12, 5}});
    s[12] = runs({{13, 2}, {9, 8}, {13, 5}});
    s[13] = runs({{14, 5}, {9, 5}, {7, 5}});
    s[14] = runs({{9, 7}, {7, 7}});
    s[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    s[16] = runs({{15, 7}, {4, 7}});
    s[17] = runs({{9, 7}, {16, 7}});
    s[18] = runs({{7, 7}, {9, 7}});
    s[19] = {9};
    s[20] = runs({{3, 5}, {0, 5}});
    s[21] = runs({{3, 7}, {18, 6}, {20}, {19}, {20}, {19}, {20}, {19}, {20}, {18, 6}});
    s[22] = runs({{5, 7}, {9, 7}, {13, 7}});
    s[23] = runs({{16, 7}, {18, 7}, {7, 7}});
    s[24] = runs({{23, 9}, {18, 9}});
    s[25] = runs({{21, 12}, {22, 9}});
    s[26] = {24};
    s[27] = {25};
    s[28] = runs({{18, 7}, {25, 7}, {7, 7}});
    s[29] = runs({{11, 2}, {4}, {11, 4}, {4}, {11, 2}});
    s[30] = runs({{10, 2}, {19}, {20}, {10, 2}, {20}, {19}});
    s[31] = runs({{10, 2}});
    s[32] = runs({{20, 2}});
    s[33] = runs({{12}, {11, 2}});
    s[34] = runs({{7, 2}, {9}, {13, 2}, {9}, {16, 2}, {9}, {12, 2}, {9}, {7, 2}, {9}, {16, 2}, {9}});
    s[35] = runs({{7, 2}, {9, 2}, {6, 2}, {9, 2}});
    s[36] = runs({{16, 2}, {9, 2}, {15, 2}, {9, 2}});
    s[37] = {13};
    s[38] = {18};
    s[39] = {23};
    s[40] = {26};
    s[41] = {27};
    s[42] = runs({{2, 8}, {3, 8}, {5, 8}, {7, 8}});
    s[43] = {28};
    return s;
}

// Skin 41: outlined eyes, a slow drawn head, and horns. The outline is a ring laid over the eyes
// the head's art already has (Bird frames: eye whites 11 ahead of the frame's centre and 12
// aside, radius 8, on a head image of 29 sc / 64 x 1.24 + 0.2). Its place and size grow with sc
// alone, so they are fitted to sc 1 to 3, where the ring's hole stays within the white and the
// white within the ring.
constexpr HeadParts kOrnamentHead{.er = 5.4, .eo = 5, .ed = 7.6, .esp = 7.9, .easp = 0.038, .slg = true};

// 64 + 0.75 c, halves rounded up; never outside a byte.
int arrowChannel(int c) {
    return std::min(255, std::max(0, static_cast<int>(std::floor(64 + 0.75 * c + 0.5))));
}

struct AntennaLook {
    uint32_t atc2;
    Image* Skins::Bulbs::*bulb;
    double bsc;
    double blba;
    bool abrot;
};

const AntennaLook* antennaLook(int skin) {
    static const AntennaLook k24{0x0013A7, &Skins::Bulbs::acbulb, 0.25, 0.75, false};
    static const AntennaLook k25{0x5630D7, &Skins::Bulbs::cdbulb, 0.34, 1, true};
    static const AntennaLook k37{0xFF6813, &Skins::Bulbs::bulb37, 0.25, 1, true};
    static const AntennaLook k39{0x44D4FF, &Skins::Bulbs::bulb39, 0.25, 1, true};
    static const AntennaLook k42{0x80D0D0, &Skins::Bulbs::bulb42, 0.25, 1, true};
    switch (skin) {
    case 24: return &k24;
    case 25: return &k25;
    case 37: return &k37;
    case 39: return &k39;
    case 42: return &k42;
    default: return nullptr;
    }
}

} // namespace

Skins::Skins() : rbcs_pre(buildSequences()) {
    for (int c = 0; c < kColours; ++c) {
        rrs[static_cast<size_t>(c)] = static_cast<uint8_t>(kPalette[c] >> 16);
        ggs[static_cast<size_t>(c)] = static_cast<uint8_t>(kPalette[c] >> 8);
        bbs[static_cast<size_t>(c)] = static_cast<uint8_t>(kPalette[c]);
    }
}

uint32_t Skins::colour(int c) const {
    if (c < 0 || c >= kColours) return 0;
    const auto i = static_cast<size_t>(c);
    return static_cast<uint32_t>(rrs[i]) << 16 | static_cast<uint32_t>(ggs[i]) << 8 | bbs[i];
}

uint32_t Skins::arrowColour(int c) const {
    if (c < 0 || c >= kColours) return 0;
    const auto i = static_cast<size_t>(c);
    return static_cast<uint32_t>(arrowChannel(rrs[i]) << 16 | arrowChannel(ggs[i]) << 8 | arrowChannel(bbs[i]));
}

int Skins::requestedSkin(int skin) {
    if (skin > max_skin_cv) return skin % 8;
    if (skin < 0) return (skin % 8 + 8) % 8;
    return skin;
}

void Skins::setSkin(Snake& snake, int skin) const {
    skin = requestedSkin(skin);
    snake.rcv = skin;
    static_cast<HeadParts&>(snake) = HeadParts{};
    applySpecialParts(snake, skin);

    snake.rbcs = sequence(skin);
    snake.rbl = static_cast<int>(snake.rbcs.size());
    snake.cv = snake.rbcs.front();
    snake.arrow_color = arrowColour(snake.cv);
}

// antenna_shown is left as it is: a snake switched between antenna skins keeps its antenna laid
// out, with the new nodes gathered at its head.
void Skins::applySpecialParts(Snake& snake, int skin) const {
    if (skin == 41) {
        static_cast<HeadParts&>(snake) = kOrnamentHead;
        return;
    }
    const AntennaLook* look = antennaLook(skin);
    if (!look) return;
    snake.antenna = true;
    snake.atc2 = look->atc2;
    snake.bulb = bulbs.*(look->bulb);
    snake.bsc = look->bsc;
    snake.blba = look->blba;
    snake.abrot = look->abrot;
    snake.atba = 0;
    snake.atx.assign(kAntennaNodes, snake.xx);
    snake.aty.assign(kAntennaNodes, snake.yy);
    snake.atvx.assign(kAntennaNodes, 0);
    snake.atvy.assign(kAntennaNodes, 0);
}

} // namespace kv
