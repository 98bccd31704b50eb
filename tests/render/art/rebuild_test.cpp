#include "game/logic/LogicFixture.h"
#include "platform/display/Texture.h"

namespace kv {
namespace {

using ArtRebuild = test::LogicFixture;

// After a lost GPU context the sheets are made again from the art: they must come out as at
// start-up, texel for texel, although the stage's random source has moved on since.
TEST_F(ArtRebuild, SheetsAreMadeAgainTexelForTexel) {
    build();
    const auto& sheets = logic->textures.sprite_textures;
    ASSERT_EQ(sheets.size(), 2u);
    random.next();
    for (const auto& sheet : sheets) {
        ASSERT_TRUE(sheet->hasSource());
        const std::vector<uint8_t> first = sheet->pixels(); // nothing uploaded them here
        ASSERT_EQ(first.size(), static_cast<size_t>(sheet->width()) * sheet->height() * 4);
        ASSERT_TRUE(sheet->dropPixels());
        EXPECT_TRUE(first == sheet->currentPixels()) << sheet->width() << "x" << sheet->height();
    }
}

} // namespace
} // namespace kv
