/*
 * Checks how pictures are collected, packed into texture sheets and handed back as regions.
 * prepareTexture() and prepareTextureFromClip() add a record with a bitmap and a sheet number;
 * finishTextures() then packs the bitmaps, copies them into the sheets and gives the records it
 * could place their rectangle and region. So bitmap sizes are checked before finishTextures() and
 * regions after it. The fixture sends the log to a temporary file, because refused sheets and
 * dropped pictures are recognised by their log text.
 */
#include "render/Textures.h"

#include "platform/bitmap/Graphics.h"
#include "platform/core/Log.h"
#include "platform/svg/SvgPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <future>
#include <stdexcept>

namespace kv {
namespace {

// Straight 0xAARRGGBB of a texel of a texture's premultiplied RGBA bytes (opaque texels only).
uint32_t texel(const Texture& texture, int x, int y) {
    // Four bytes a texel, row after row; the cast comes first so that the offset is computed in
    // size_t and not in int.
    const auto* p = texture.pixels().data() + (static_cast<size_t>(y) * texture.width() + x) * 4;
    // Alpha is the last byte in memory but the highest in the result. It is widened before the
    // shift, since 0xFF << 24 in int would reach the sign bit. At alpha 255 premultiplied and
    // straight colours are equal, so nothing needs dividing.
    return uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

class TexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        log::setFile(dir.path() / "log.txt");
    }
    void TearDown() override {
        // The log settings are shared by the whole process, so they are put back here, while the
        // temporary directory still exists: members are destroyed only after TearDown().
        log::setFile({});
        log::setQuiet(false);
    }
    // Holds all that the running test has logged so far, so a search also finds text from its
    // earlier calls.
    std::string logText() { return test::readFile(dir.path() / "log.txt"); }

    test::TempDir dir;
    Textures t;
};

TEST_F(TexturesTest, SheetsAreMadeUpToTheAskedNumberAndNoFurtherThanNine) {
    // The argument is a sheet's number, not a count: sheet 0 needs one sheet, sheet 1 needs two.
    t.checkSheetExistence(0);
    ASSERT_EQ(t.texture_sheets, 1);

    t.checkSheetExistence(10);
    EXPECT_EQ(t.texture_sheets, 1);
    EXPECT_NE(logText().find("uh oh. why is txs 10?"), std::string::npos);

    t.checkSheetExistence(1);
    EXPECT_EQ(t.texture_sheets, 2);
}

TEST_F(TexturesTest, PackedPicturesLandInTheirSheetsWithTheirInset) {
    t.startTextures();
    auto red = t.prepareTexture(Bitmap(32, 32, 0xFFFF0000), 0);
    // Set between preparing and finishing, because finishTextures() measures the region with it.
    red->inset = 4;
    auto green = t.prepareTexture(Bitmap(100, 20, 0xFF00FF00), 1);
    auto blue = t.prepareTexture(Bitmap(20, 100, 0xFF0000FF), 0);
    // Sheet 12 cannot be made. The record is still listed, hence four textures but two sheets.
    auto lost = t.prepareTexture(Bitmap(8, 8, 0xFFFFFFFF), 12);
    ASSERT_EQ(t.textures.size(), 4u);
    ASSERT_EQ(t.texture_sheets, 2);

    t.finishTextures();
    ASSERT_EQ(t.sprite_textures.size(), 2u);
    for (const auto& sheet : t.sprite_textures) EXPECT_TRUE(sheet->mipmaps());
    // Each sheet is the smallest power-of-two rectangle around what it holds, not 2048 x 2048.
    EXPECT_EQ(t.sprite_textures[1]->width(), 128); // one 100 x 20 picture
    EXPECT_EQ(t.sprite_textures[1]->height(), 32);
    // Where the packer puts the two pictures is left open, so the expected size comes from their
    // rectangles. Padding beyond the outermost edges does not count: an extent of 100 gives 128.
    const int right = std::max(red->r.x + red->r.width, blue->r.x + blue->r.width);
    const int bottom = std::max(red->r.y + red->r.height, blue->r.y + blue->r.height);
    EXPECT_EQ(t.sprite_textures[0]->width(), std::bit_ceil(static_cast<unsigned>(right)));
    EXPECT_EQ(t.sprite_textures[0]->height(), std::bit_ceil(static_cast<unsigned>(bottom)));

    // 32 x 32 with inset 4: a 24 x 24 region centred in the placed rectangle.
    const TextureRegion& r = red->texture;
    EXPECT_EQ(r.texture(), t.sprite_textures[0]);
    EXPECT_EQ(r.width(), 24);
    EXPECT_EQ(r.height(), 24);
    EXPECT_EQ(r.x(), red->r.x + 4);
    EXPECT_EQ(r.y(), red->r.y + 4);
    // The inset narrows only the region; the record's rectangle keeps the full 32 texels.
    EXPECT_EQ(red->r.width, 32);

    EXPECT_EQ(green->texture.texture(), t.sprite_textures[1]);
    EXPECT_EQ(blue->texture.texture(), t.sprite_textures[0]);
    EXPECT_EQ(blue->texture.width(), 20);
    EXPECT_EQ(blue->texture.height(), 100);

    // The sheets hold the pictures where their records say.
    for (const auto& [record, colour] : {std::pair{red, 0xFFFF0000u}, {green, 0xFF00FF00u}, {blue, 0xFF0000FFu}}) {
        const Texture& sheet = *record->texture.texture();
        // First and last texel of the rectangle are read, so a picture copied one texel off or cut
        // short would show.
        EXPECT_EQ(texel(sheet, record->r.x, record->r.y), colour);
        EXPECT_EQ(texel(sheet, record->r.x + record->r.width - 1, record->r.y + record->r.height - 1), colour);
        EXPECT_EQ(record->bm, nullptr) << "the source bitmap is released once copied";
    }
    EXPECT_FALSE(lost->texture.texture()) << "a record of a sheet that cannot exist gets no texture";
}

// Pictures drawn two texels a unit: their regions are measured in units, the inset too, and the
// sheets may be twice as large a side, so that a picture that fits at one texel a unit still fits.
TEST_F(TexturesTest, PicturesOfTwoTexelsAUnitKeepTheirSizeInUnits) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Textures art;
        // Set before anything is prepared, because a record carries its scale from then on.
        art.artScale = scale;
        art.startTextures();
        TextureRecord square = art.prepareTexture(Bitmap(32 * scale, 32 * scale, 0xFFFF0000));
        square->inset = 4;
        TextureRecord wide = art.prepareTexture(Bitmap(1500 * scale, 40 * scale, 0xFF00FF00));
        art.finishTextures();
        const TextureRegion& r = square->texture;
        EXPECT_EQ(r.scale(), scale);
        EXPECT_EQ(r.width(), 24);
        EXPECT_EQ(r.height(), 24);
        EXPECT_EQ(r.texelWidth(), 24 * scale);
        // Positions are in texels while widths are in units: at scale 2 the inset of 4 units moves
        // the region by 8 texels.
        EXPECT_EQ(r.x(), square->r.x + 4 * scale);
        ASSERT_TRUE(wide->texture.texture()) << "dropped: the sheet did not grow with the scale";
        EXPECT_EQ(wide->texture.width(), 1500);
        // 1500 texels round up to 2048, and 3000 at scale 2 round up to 4096.
        EXPECT_EQ(art.sprite_textures[0]->width(), 2048 * scale);
    }
}

TEST_F(TexturesTest, ClipsGetTheirBoundsPlusAOneTexelMarginScaled) {
    // A filled square from (10.5, 20) to (40.5, 60): bounds 30 x 40.
    Shape shape;
    shape.graphics.beginFill(0xFFFFFF);
    shape.graphics.drawRect(10.5, 20, 30, 40);
    shape.graphics.endFill();

    auto same = t.prepareTextureFromClip(shape, 1, 0);
    // 30 + 2 by 40 + 2, one texel of margin on each side.
    EXPECT_EQ(same->bm->width(), 32);
    EXPECT_EQ(same->bm->height(), 42);
    // Moved by 1 - floor(bounds): the square starts at x = 1.5, y = 1.
    EXPECT_EQ(same->bm->getPixel32(5, 1), 0xFFFFFFFFu);
    EXPECT_EQ(same->bm->getPixel32(5, 0), 0u);

    auto half = t.prepareTextureFromClip(shape, 0.5, 1);
    // The margin is scaled along with the shape: (30 + 2) / 2 = 16, whereas a margin added after
    // scaling would give 17.
    EXPECT_EQ(half->bm->width(), 16);
    EXPECT_EQ(half->bm->height(), 21);
    EXPECT_EQ(half->sheet, 1);
    EXPECT_EQ(t.texture_sheets, 2);

    // At two texels a unit the clip has twice the texels a side and keeps its size in units.
    Textures sharp;
    sharp.artScale = 2;
    auto twice = sharp.prepareTextureFromClip(shape, 1, 0);
    EXPECT_EQ(twice->bm->width(), 64);
    EXPECT_EQ(twice->bm->height(), 84);
    EXPECT_EQ(twice->scale, 2);

    auto svg = SvgPicture::fromString(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect x="20" y="30" width="50" height="10" fill="#fff"/></svg>)");
    ASSERT_TRUE(svg);
    // The clip follows the drawn rectangle of 50 x 10, not the 100 x 100 of the whole picture, and
    // has the same margin: 52 x 12, with (1, 1) filled and the far corner empty.
    auto picture = t.prepareTexture(svg->renderClip(1), 0);
    EXPECT_EQ(picture->bm->width(), 52);
    EXPECT_EQ(picture->bm->height(), 12);
    EXPECT_EQ(picture->bm->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(picture->bm->getPixel32(51, 11), 0u);
}

TEST_F(TexturesTest, DrawingsFromOtherThreadsKeepTheirPlaceAndFailuresSurfaceAfterTheRest) {
    // The promise stands in for a drawing on another thread and lets the test choose when it is
    // ready.
    std::promise<Bitmap> late;
    auto first = t.prepareTexture(late.get_future());
    auto second = t.prepareTexture(Bitmap(4, 4, 0xFF00FF00));
    ASSERT_EQ(t.textures.size(), 2u);
    EXPECT_EQ(t.textures[0], first) << "a record takes its place when it is prepared, not when it is drawn";
    late.set_value(Bitmap(6, 2, 0xFFFF0000));
    // Every promise has to be fulfilled before this call, which waits for the drawings; only after
    // it may the bitmaps be read.
    t.awaitDrawings();
    EXPECT_EQ(first->bm->width(), 6);
    EXPECT_EQ(first->bm->getPixel32(5, 1), 0xFFFF0000u);
    EXPECT_EQ(second->bm->width(), 4);

    Textures failing;
    std::promise<Bitmap> broken, fine;
    failing.prepareTexture(broken.get_future());
    auto after = failing.prepareTexture(fine.get_future());
    // The failure sits in the first record, so that the second shows whether waiting went on past
    // it.
    broken.set_exception(std::make_exception_ptr(std::runtime_error("drawing failed")));
    fine.set_value(Bitmap(3, 3));
    EXPECT_THROW(failing.awaitDrawings(), std::runtime_error);
    EXPECT_EQ(after->bm->width(), 3) << "the drawings after a failed one are still awaited";
}

TEST_F(TexturesTest, AFewPicturesLieSideBySideInASheetOfTheSizeTheyNeed) {
    // Packed into a whole sheet, leftmost first, these four would stand in one column 2048 high.
    const std::pair<int, int> sizes[] = {{625, 179}, {443, 493}, {375, 431}, {375, 405}};
    std::vector<TextureRecord> records;
    for (auto [w, h] : sizes) records.push_back(t.prepareTexture(Bitmap(w, h, 0xFF00FF00), 1));
    t.finishTextures();
    const Texture& sheet = *t.sprite_textures[1];
    // In one column the pictures would need 625 by at least 179 + 493 + 431 + 405 = 1508 texels,
    // so a sheet of 1024 x 2048, twice this limit.
    EXPECT_LE(sheet.width() * sheet.height(), 1024 * 1024);
    for (const TextureRecord& r : records) {
        ASSERT_EQ(r->texture.texture(), t.sprite_textures[1]);
        EXPECT_LE(r->r.x + r->r.width, sheet.width());
        EXPECT_LE(r->r.y + r->r.height, sheet.height());
        EXPECT_EQ(texel(sheet, r->r.x + r->r.width - 1, r->r.y + r->r.height - 1), 0xFF00FF00u);
    }
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t j = i + 1; j < records.size(); ++j) {
            const IntRect &a = records[i]->r, &b = records[j]->r;
            // One gap of kPadding in one direction is enough. Both orders are tried because each
            // pair is visited once.
            const bool apart = a.x + a.width + Textures::kPadding <= b.x || b.x + b.width + Textures::kPadding <= a.x ||
                               a.y + a.height + Textures::kPadding <= b.y || b.y + b.height + Textures::kPadding <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
}

TEST_F(TexturesTest, PicturesThatNoSheetHoldsAreDroppedAndTheRestPacked) {
    auto big = t.prepareTexture(Bitmap(1500, 1500, 0xFF0000FF));
    // Prepared second but placed first. 1500 + 1600 exceeds 2048 both across and down, so only one
    // of the two can stay.
    auto bigger = t.prepareTexture(Bitmap(1600, 1600, 0xFFFF0000));
    auto small = t.prepareTexture(Bitmap(10, 10, 0xFFFFFFFF));
    t.finishTextures();
    EXPECT_EQ(t.sprite_textures[0]->width(), 2048);
    EXPECT_TRUE(bigger->texture.texture());
    EXPECT_FALSE(big->texture.texture()) << "two such pictures cannot share one sheet";
    // A picture that is dropped does not end the packing; this one comes later and still gets its
    // place.
    EXPECT_TRUE(small->texture.texture());
    EXPECT_NE(logText().find("does not fit into sheet 0"), std::string::npos);
}

TEST_F(TexturesTest, SheetsAreWrittenAsPictures) {
    t.prepareTexture(Bitmap(16, 16, 0xFF123456), 1);
    t.finishTextures();
    ASSERT_TRUE(t.saveSheets(dir.path() / "sheets"));
    auto sheet1 = Bitmap::loadPng(dir.path() / "sheets" / "sheet1.png");
    ASSERT_TRUE(sheet1);
    EXPECT_EQ(sheet1->getPixel32(0, 0), 0xFF123456u);
    // Sheet 0 holds no picture here, yet it is written too, so file numbers and sheet numbers
    // agree.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "sheets" / "sheet0.png"));
}

} // namespace
} // namespace kv
