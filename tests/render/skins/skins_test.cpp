/*
 * Checks the skin tables and what applying a skin writes into a snake record. The table tests
 * compare sequence(), colour() and arrowColour() with literal values, and the later ones call
 * setSkin() on a Snake and read its fields back. Each test builds its own Skins, but in the last
 * one a single Snake goes through skins 39, 24, 41 and 9, so every step there starts from what the
 * step before left.
 */
#include "render/Skins.h"

#include "game/world/Snake.h"
#include "platform/display/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

// Round brackets matter here: in braces the arguments would be read as a list of elements, not as
// count and value.
std::vector<int> repeat(int colour, int n) { return std::vector<int>(static_cast<size_t>(n), colour); }

TEST(Skins, EverySkinHasItsSequenceLength) {
    const int lengths[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 20, 15, 15, 15, 15, 14, 9, 14, 14, 14, 1, 10, 26,
                           21, 21, 18, 21, 1, 1, 21, 10, 8, 2, 2, 3, 18, 8, 8, 1, 1, 1, 1, 1, 32, 1};
    Skins skins;
    // Fatal on purpose, so a table of another size ends the test before the loop reads sequences
    // and lengths by skin number.
    ASSERT_EQ(skins.rbcs_pre.size(), 44u);
    for (int skin = 0; skin <= Skins::max_skin_cv; ++skin) {
        EXPECT_EQ(static_cast<int>(skins.sequence(skin).size()), lengths[skin]) << "skin " << skin;
        for (int c : skins.sequence(skin)) EXPECT_TRUE(c >= 0 && c < Skins::kColours) << "skin " << skin;
        // A snake record is made with this much room, so that no skin makes it grow in a match.
        EXPECT_LE(skins.sequence(skin).size(), kSkinColoursRoom) << "skin " << skin;
    }
}

TEST(Skins, SequencesRunFromTheHead) {
    Skins skins;
    EXPECT_EQ(skins.sequence(15), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Eleven entries here and nine tens after them make the 20 that the length table gives for
    // skin 9.
    std::vector<int> nine = {7, 9, 7, 9, 7, 9, 7, 9, 7, 9, 7};
    const auto tens = repeat(10, 9);
    nine.insert(nine.end(), tens.begin(), tens.end());
    EXPECT_EQ(skins.sequence(9), nine);
    // Two-entry sequences of one colour look like single-colour skins.
    EXPECT_EQ(skins.sequence(31), repeat(10, 2));
    EXPECT_EQ(skins.sequence(32), repeat(20, 2));
    EXPECT_EQ(skins.sequence(5), (std::vector<int>{5}));
    EXPECT_EQ(skins.sequence(43), (std::vector<int>{28}));
    const std::vector<int> skin21 = {3, 3, 3, 3, 3, 3, 3, 18, 18, 18, 18, 18, 18, 20,
                                     19, 20, 19, 20, 19, 20, 18, 18, 18, 18, 18, 18};
    EXPECT_EQ(skins.sequence(21), skin21);
    // Colours 19 and 20 swap places in the second half. Both have the same value in the palette,
    // so only the numbers show the order.
    EXPECT_EQ(skins.sequence(30), (std::vector<int>{10, 10, 19, 20, 10, 10, 20, 19}));
}

TEST(Skins, PaletteAndArrowColours) {
    struct Row {
        uint32_t colour, arrow;
    };
    // In these rows each arrow channel is the colour channel moved a quarter of the way to 255 and
    // rounded up: 0xC0 is 192, 192 + 63 / 4 = 207.75, which gives 208 or 0xD0.
    const Row rows[Skins::kColours] = {
        {0xC080FF, 0xD0A0FF}, {0x9099FF, 0xACB3FF}, {0x80D0D0, 0xA0DCDC}, {0x80FF80, 0xA0FFA0}, {0xEEEE70, 0xF3F394},
        {0xFFA060, 0xFFB888}, {0xFF9090, 0xFFACAC}, {0xFF4040, 0xFF7070}, {0xE030E0, 0xE864E8}, {0xFFFFFF, 0xFFFFFF},
        {0x9099FF, 0xACB3FF}, {0x505050, 0x7C7C7C}, {0xFFC050, 0xFFD07C}, {0x288860, 0x5EA688}, {0x6475FF, 0x8B98FF},
        {0x7886FF, 0x9AA5FF}, {0x4854FF, 0x767FFF}, {0xA050FF, 0xB87CFF}, {0xFFE040, 0xFFE870}, {0x3844FF, 0x6A73FF},
        {0x3844FF, 0x6A73FF}, {0x4E23C0, 0x7B5AD0}, {0xFF5609, 0xFF8147}, {0x65C8E8, 0x8CD6EE}, {0x808490, 0xA0A3AC},
        {0x3CC048, 0x6DD076}, {0x00FF53, 0x40FF7E}, {0xD94545, 0xE37474}, {0xFF4040, 0xFF7070},
    };
    Skins skins;
    for (int c = 0; c < Skins::kColours; ++c) {
        EXPECT_EQ(skins.colour(c), rows[c].colour) << "colour " << c;
        EXPECT_EQ(skins.arrowColour(c), rows[c].arrow) << "colour " << c;
    }
    // The table above has rows 0 to 28; a number on either side of them gives 0.
    EXPECT_EQ(skins.colour(29), 0u);
    EXPECT_EQ(skins.colour(-1), 0u);
}

TEST(Skins, SkinsPastTheLastFoldOntoTheFirstEight) {
    // Numbers outside 0 to 43 keep their remainder by eight, counted upwards for negatives: 50 = 6
    // * 8 + 2 gives 2, and -1 = -8 + 7 gives 7, where the % operator would give -1.
    const std::pair<int, int> cases[] = {{44, 4}, {50, 2}, {43, 43}, {0, 0}, {-1, 7}};
    for (auto [asked, got] : cases) EXPECT_EQ(Skins::requestedSkin(asked), got) << asked;

    Skins skins;
    Snake s;
    skins.setSkin(s, 50);
    EXPECT_EQ(s.rcv, 2);
    EXPECT_EQ(s.cv, 2);
}

TEST(Skins, SetSkinGivesMainColourArrowAndHeadParts) {
    Image bulb39;
    Skins skins;
    // Only this bulb is set, which is why skin 24 further down ends with a null one.
    skins.bulbs.bulb39 = &bulb39;

    Snake s;
    s.xx = 100;
    s.yy = 200;
    skins.setSkin(s, 39);
    EXPECT_EQ(s.rcv, 39);
    EXPECT_EQ(s.cv, 23);
    EXPECT_EQ(s.rbl, 1);
    EXPECT_EQ(s.arrow_color, 0x8CD6EEu);
    EXPECT_TRUE(s.antenna);
    EXPECT_EQ(s.atc2, 0x44D4FFu);
    EXPECT_EQ(s.bulb, &bulb39);
    EXPECT_DOUBLE_EQ(s.bsc, 0.25);
    EXPECT_DOUBLE_EQ(s.blba, 1);
    EXPECT_TRUE(s.abrot);
    ASSERT_EQ(s.atx.size(), 9u);
    // The nine antenna nodes start in one point at the head and without speed.
    for (size_t j = 0; j < 9; ++j) {
        EXPECT_EQ(s.atx[j], 100);
        EXPECT_EQ(s.aty[j], 200);
        EXPECT_EQ(s.atvx[j], 0);
        EXPECT_EQ(s.atvy[j], 0);
    }

    // Another antenna skin later: nodes gathered at the current head, the layout flag kept.
    s.antenna_shown = true;
    // A marker away from both head positions: only gathering the nodes anew can turn it into 300.
    s.atx[3] = 5;
    s.xx = 300;
    skins.setSkin(s, 24);
    EXPECT_EQ(s.atx[3], 300);
    EXPECT_TRUE(s.antenna_shown);
    EXPECT_EQ(s.atc2, 0x0013A7u);
    EXPECT_DOUBLE_EQ(s.blba, 0.75);
    EXPECT_FALSE(s.abrot);
    EXPECT_EQ(s.bulb, nullptr) << "no bulb image made yet for skin 24";

    skins.setSkin(s, 41);
    EXPECT_EQ(s.arrow_color, 0xE37474u);
    EXPECT_FALSE(s.antenna);
    EXPECT_TRUE(s.slg);
    EXPECT_GT(s.eo, 0);
    EXPECT_DOUBLE_EQ(s.easp, 0.038);

    // A plain skin puts every head part back to the defaults.
    s.swell = 1;
    skins.setSkin(s, 9);
    EXPECT_FALSE(s.slg);
    EXPECT_FALSE(s.antenna);
    // The 1 written by hand just before must be gone, so setSkin() really writes the default.
    EXPECT_DOUBLE_EQ(s.swell, 0.06);
    EXPECT_DOUBLE_EQ(s.er, 6);
    EXPECT_DOUBLE_EQ(s.eo, 0);
    EXPECT_DOUBLE_EQ(s.ed, 6);
    EXPECT_DOUBLE_EQ(s.esp, 6);
    EXPECT_DOUBLE_EQ(s.easp, 0.1);
    EXPECT_EQ(s.cv, 7);
    EXPECT_EQ(s.rbl, 20);
    EXPECT_EQ(s.arrow_color, 0xFF7070u);
}

} // namespace
} // namespace kv
