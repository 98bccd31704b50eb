#include "render/Glyphs.h"

#include "platform/text/TextField.h"
#include "render/art/Assets.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Every picture the game makes at start-up, at its real size: the art's fixed sizes, the
// pictures as the build drew them, and the real glyphs. The two sheets must hold all of them with
// the packing padding; a picture the packer drops would be missing from the game.
TEST(Sheets, EveryStartUpPictureFitsItsSheet) {
    KV_REQUIRE_COMPONENT(TextField().hasFont(), "a font for \"Arial\"");
    auto picture = [&](const char* name) {
        Bitmap bm = embeddedBitmap(name);
        EXPECT_FALSE(bm.empty()) << name;
        return bm;
    };

    Textures t;
    t.startTextures();
    t.prepareTexture(picture("lowgo"), 1);
    t.prepareTexture(picture("chaynge"), 0);
    t.prepareTexture(picture("game_center"), 0);
    t.prepareTexture(picture("playoffline"), 0);

    struct Fixed {
        int w, h, count;
    };
    const Fixed sheet0[] = {
        {265, 171, 1},  // settings
        {32, 32, 1},    // settings background
        {84, 84, 1},    // arrow
        {128, 128, 1},  // skin-chooser arrow
        {512, 512, 1},  // menu background
        {64, 16, 1},    // border
        {110, 110, 1},  // shadow ring
        {64, 64, 29},   // body frames
        {96, 96, 29},   // body glows
        {32, 32, 1},    // eye
        {105, 88, 1},   // head ornament
        {64, 64, 1},    // bulb 24
        {84, 84, 1},    // bulb 25
        {170, 170, 3},  // bulbs 37, 39, 42
        {54, 20, 1},    // antenna link
        {520, 520, 1},  // background tile
        {64, 64, 29},   // food
        {94, 94, 1},    // minimap
        {168, 168, 1},  // joystick base
        {128, 128, 1},  // joystick knob
        {84, 84, 1},    // badge
        {10, 10, 1},    // position marker
        {170, 170, 1},  // spinner
    };
    for (const Fixed& f : sheet0) {
        for (int i = 0; i < f.count; ++i) t.prepareTexture(Bitmap(f.w, f.h), 0);
    }
    t.prepareTexture(picture("boostie"), 0);
    const Bitmap flippa = picture("flippa");
    t.prepareTexture(Bitmap(flippa.width() + 166, flippa.height() + 41), 0);

    // The control-mode pictures with room for their captions.
    const std::pair<const char*, int> modes[] = {
        {"snake_follows_arrow", 56}, {"snake_follows_finger", 30}, {"snake_follows_joystick", 50}};
    for (const auto& [name, extra] : modes) {
        const Bitmap mode = picture(name);
        t.prepareTexture(Bitmap(mode.width(), mode.height() + extra), 1);
    }

    Glyphs glyphs;
    glyphs.prepare(t);
    t.finishTextures();

    ASSERT_EQ(t.sprite_textures.size(), 2u);
    int missing = 0;
    for (const auto& record : t.textures) missing += record->texture.texture() ? 0 : 1;
    EXPECT_EQ(missing, 0) << "of " << t.textures.size() << " pictures";
}

} // namespace
} // namespace kv
