/*
 * Checks filling, copying, drawing and PNG storage of bitmaps by reading single texels back.
 * Colours go in and come out as straight 0xAARRGGBB but are stored premultiplied, so a partly
 * transparent texel can come back slightly changed and some checks allow a tolerance. Expected
 * positions follow from texel (x, y) covering x to x + 1 and y to y + 1. The PNG tests write into
 * a temporary directory of their own.
 */
#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Graphics.h"
#include "platform/bitmap/Png.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kv {
namespace {

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }

TEST(Bitmap, CreationFillsWithStraightColour) {
    Bitmap clear(3, 2);
    EXPECT_EQ(clear.width(), 3);
    EXPECT_EQ(clear.height(), 2);
    EXPECT_EQ(clear.getPixel32(2, 1), 0u);
    Bitmap half(2, 2, 0x80FF0000);
    EXPECT_EQ(half.getPixel32(1, 1), 0x80FF0000u);
    // Stored premultiplied: red is scaled by the alpha.
    EXPECT_EQ(half.premultiplied()[0], 0x80800000u);
    // A negative side or one past kMaxSide yields an empty bitmap instead of an error, so callers
    // have to test empty().
    EXPECT_TRUE(Bitmap(-4, 5).empty());
    EXPECT_TRUE(Bitmap(Bitmap::kMaxSide + 1, 1).empty());
}

TEST(Bitmap, SetGetPixelRoundTripsIncludingAlpha) {
    Bitmap b(4, 4);
    const uint32_t cases[] = {0xFF123456, 0x80406080, 0x10FFFFFF, 0xFE010203, 0x00ABCDEF};
    for (uint32_t argb : cases) {
        b.setPixel32(1, 2, argb);
        uint32_t back = b.getPixel32(1, 2);
        EXPECT_EQ(alphaOf(back), alphaOf(argb));
        if (alphaOf(argb) == 0) {
            EXPECT_EQ(back, 0u); // a transparent texel keeps no colour
            continue;
        }
        // Premultiplied storage loses at most half a step of alpha precision per channel.
        int tolerance = 255 / (2 * static_cast<int>(alphaOf(argb))) + 1;
        // The lower the alpha, the coarser the colour that can be recovered: alpha 0x10 allows 255
        // / 32 + 1 = 8 steps, while 0x80 and above allow 1.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((back >> shift) & 0xFF), static_cast<int>((argb >> shift) & 0xFF), tolerance)
                << std::hex << argb;
    }
    // Coordinates outside the bitmap are legal: such a write is ignored and such a read gives 0.
    b.setPixel32(-1, 0, 0xFFFFFFFF);
    b.setPixel32(4, 0, 0xFFFFFFFF);
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    EXPECT_EQ(b.getPixel32(0, 4), 0u);
}

TEST(Bitmap, FillRectReplacesAndClips) {
    Bitmap b(6, 6, 0xFFFFFFFF);
    // The rectangle spans x -2 to 2 and y 4 to 14, of which columns 0 and 1 in rows 4 and 5 remain
    // after clipping. Filling with 0 clears them because the fill replaces texels; blended over
    // white it would change nothing.
    b.fillRect({-2, 4, 4, 10}, 0x00000000);
    EXPECT_EQ(b.getPixel32(0, 5), 0u);
    EXPECT_EQ(b.getPixel32(1, 4), 0u);
    EXPECT_EQ(b.getPixel32(2, 4), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel32(0, 3), 0xFFFFFFFFu);
}

TEST(Bitmap, CopyPixelsClipsAtBothEnds) {
    Bitmap src(4, 4, 0xFF00FF00);
    src.setPixel32(0, 0, 0xFFFF0000);
    Bitmap dst(4, 4);
    // Only the top-left 2 x 2 of the source fits at (2, 2), so (3, 3) receives source texel (1,
    // 1).
    dst.copyPixels(src, {0, 0, 4, 4}, 2, 2);
    EXPECT_EQ(dst.getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(dst.getPixel32(3, 3), 0xFF00FF00u);
    EXPECT_EQ(dst.getPixel32(1, 1), 0u);
    dst.copyPixels(src, {-1, 0, 3, 1}, 0, 0); // the part left of src is dropped, the rest moves right
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFFFF0000u);
}

TEST(Bitmap, AlphaCopiedBackKeepsColourInsideAndClearsOutside) {
    // A disc recoloured by shapes that overhang it, then cut back to the disc's own outline.
    Shape disc;
    disc.graphics.beginFill(0x303238);
    disc.graphics.drawCircle(47, 47, 37);
    Bitmap plain(94, 94);
    // The disc reaches from 10 to 84 on both axes, which leaves the corners of plain transparent.
    plain.draw(disc);
    Bitmap art = plain;
    Shape quadrant;
    quadrant.graphics.beginFill(0x50535B);
    quadrant.graphics.drawRect(47, 0, 47, 47);
    art.draw(quadrant);
    // This texel is in the quadrant but about 62 from the centre, far beyond the radius of 37, so
    // it shows the overhang before the cut.
    ASSERT_EQ(art.getPixel32(90, 2), 0xFF50535Bu);
    // Only alpha is taken from plain. Where that is 0 the texel loses its colour too, and where it
    // is 255 the colour already in art stays.
    art.copyChannel(plain, {0, 0, 94, 94}, 0, 0, Channel::Alpha, Channel::Alpha);
    EXPECT_EQ(art.getPixel32(90, 2), 0u);
    EXPECT_EQ(art.getPixel32(60, 30), 0xFF50535Bu);
    EXPECT_EQ(art.getPixel32(30, 60), 0xFF303238u);
    uint32_t edge = art.getPixel32(47 + 37, 47); // anti-aliased rim keeps the disc's alpha
    EXPECT_EQ(alphaOf(edge), alphaOf(plain.getPixel32(47 + 37, 47)));
}

// A 4 x 2 source: left half red, right half blue.
Bitmap twoTone() {
    Bitmap b(4, 2, 0xFFFF0000);
    b.fillRect({2, 0, 2, 2}, 0xFF0000FF);
    return b;
}

TEST(Bitmap, DrawThroughMatrixPlacesScaledAndMirroredCopies) {
    struct Case {
        const char* name;
        Matrix m;
        int x, y;
        uint32_t expected;
    };
    Matrix scaled = Matrix::scaling(3, 3);
    // The move is appended after the scaling, so it is not tripled itself. The 4 x 2 source then
    // covers columns 10 to 21 and rows 5 to 10, with red up to column 15.
    scaled.translate(10, 5);
    Matrix mirrored = Matrix::scaling(-1, 1);
    // Source x lands at 20 - x, which puts red in columns 18 and 19 and blue in 16 and 17. Without
    // the move the mirrored copy would lie wholly left of the bitmap.
    mirrored.translate(20, 0);
    const Case cases[] = {
        {"scaled left", scaled, 10, 5, 0xFFFF0000},   {"scaled inner", scaled, 15, 10, 0xFFFF0000},
        {"scaled right", scaled, 21, 10, 0xFF0000FF}, {"scaled beyond", scaled, 22, 5, 0},
        {"scaled above", scaled, 12, 4, 0},           {"mirrored first", mirrored, 19, 0, 0xFFFF0000},
        {"mirrored last", mirrored, 16, 1, 0xFF0000FF}, {"mirrored beyond", mirrored, 20, 0, 0},
    };
    for (const Case& c : cases) {
        Bitmap dst(32, 16);
        dst.draw(twoTone(), c.m);
        EXPECT_EQ(dst.getPixel32(c.x, c.y), c.expected) << c.name;
    }
}

TEST(Bitmap, SmoothingBlendsNeighboursWhenScaledUp) {
    auto middle = [](bool smoothing) {
        Bitmap dst(40, 2);
        // The centre of column 20 maps back to source x 20.5 / 10 = 2.05, right beside the colour
        // boundary at 2. An unsmoothed draw takes one colour whole there, while a smoothed one has
        // to mix in a good part of both.
        dst.draw(twoTone(), Matrix::scaling(10, 1), {}, smoothing);
        return dst.getPixel32(20, 0); // where red meets blue
    };
    uint32_t sharp = middle(false), smooth = middle(true);
    EXPECT_TRUE(sharp == 0xFFFF0000u || sharp == 0xFF0000FFu);
    EXPECT_GT((smooth >> 16) & 0xFF, 40u);
    EXPECT_GT(smooth & 0xFF, 40u);
}

TEST(Bitmap, DrawBlendsOverAndHonoursAlpha) {
    Bitmap dst(2, 1, 0xFF0000FF);
    // Half of the red covers the opaque blue: red becomes about 255 * 0.5 = 128, blue keeps the
    // other 127, and alpha stays full. The source is one texel wide, so the second texel must not
    // change.
    dst.draw(Bitmap(1, 1, 0xFFFF0000), {}, ColorTransform::alpha(0.5));
    uint32_t mixed = dst.getPixel32(0, 0);
    EXPECT_EQ(alphaOf(mixed), 255u);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 2);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF0000FFu);

    // Multipliers act before offsets: red becomes 255 * 0 = 0 and green 0 * 1 + 255 = 255, while
    // blue and alpha keep their values.
    ColorTransform toGreen;
    toGreen.redMultiplier = 0;
    toGreen.greenOffset = 255;
    Bitmap tinted(1, 1);
    tinted.draw(Bitmap(1, 1, 0xFFFF0000), {}, toGreen);
    EXPECT_EQ(tinted.getPixel32(0, 0), 0xFF00FF00u);
}

TEST(Bitmap, DrawOntoItselfRotatedHalfTurn) {
    // Two arrows chasing each other: the picture laid over itself turned about its centre.
    Bitmap b(10, 10);
    b.fillRect({0, 0, 3, 3}, 0xFFFFFFFF);
    // The centre is moved to the origin, turned there and moved back, which sends (x, y) to (10 -
    // x, 10 - y). The white square at 0 to 3 therefore reappears at 7 to 10, and (8, 1) lies in
    // neither square.
    Matrix half = Matrix::translation(-5, -5);
    half.rotate(std::numbers::pi);
    half.translate(5, 5);
    b.draw(b, half);
    EXPECT_EQ(b.getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel32(8, 8), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel32(8, 1), 0u);
}

TEST(Bitmap, RgbaBytesArePremultipliedInRowOrder) {
    Bitmap b(2, 2);
    b.setPixel32(1, 0, 0x80FF8000);
    b.setPixel32(0, 1, 0xFF0000FF);
    // Each texel takes four bytes in the order red, green, blue, alpha, so (1, 0) starts at byte 4
    // and (0, 1) at byte 8. Green 0x80 at alpha 0x80 is stored as 128 * 128 / 255, about 64 or
    // 0x40.
    std::vector<uint8_t> bytes = b.rgbaPremultiplied();
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8), (std::vector<uint8_t>{0x80, 0x40, 0, 0x80}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{0, 0, 0xFF, 0xFF}));
}

TEST(Png, SaveAndLoadRoundTrip) {
    test::TempDir dir;
    Bitmap b(5, 3, 0xFF102030);
    b.setPixel32(4, 2, 0x00000000);
    b.setPixel32(0, 0, 0x80FF0000);
    ASSERT_TRUE(b.savePng(dir.path() / "b.png"));
    auto back = Bitmap::loadPng(dir.path() / "b.png");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 5);
    ASSERT_EQ(back->height(), 3);
    EXPECT_EQ(back->getPixel32(1, 1), 0xFF102030u);
    EXPECT_EQ(back->getPixel32(4, 2), 0u);
    EXPECT_EQ(alphaOf(back->getPixel32(0, 0)), 0x80u);
    // Going through premultiplied storage and straight PNG colour can round the red, hence the
    // tolerance of 2.
    EXPECT_NEAR(static_cast<int>((back->getPixel32(0, 0) >> 16) & 0xFF), 255, 2);
}

TEST(Png, StraightRgbaRowsAreSavedTopToBottom) {
    test::TempDir dir;
    const uint8_t rows[] = {255, 0, 0, 255, 0, 255, 0, 128, /* second row */ 0, 0, 255, 255, 0, 0, 0, 0};
    ASSERT_TRUE(savePngRgba(dir.path() / "f.png", 2, 2, rows));
    auto back = Bitmap::loadPng(dir.path() / "f.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(alphaOf(back->getPixel32(1, 0)), 128u);
    EXPECT_EQ(back->getPixel32(0, 1), 0xFF0000FFu);
    // A zero width is refused, and a missing directory makes saving fail instead of being created.
    EXPECT_FALSE(savePngRgba(dir.path() / "g.png", 0, 2, rows));
    EXPECT_FALSE(Bitmap(2, 2).savePng(dir.path() / "missing-dir" / "x.png"));
}

TEST(Png, InvalidDataFailsCleanly) {
    test::TempDir dir;
    Bitmap b(8, 8, 0xFF336699);
    ASSERT_TRUE(b.savePng(dir.path() / "ok.png"));
    std::string good = test::readFile(dir.path() / "ok.png");
    auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };

    std::string huge = good;
    // In a PNG the width is a big-endian number at bytes 16 to 19, after the signature and the
    // length and type of the first chunk, so these two bytes are its highest.
    huge[16] = huge[17] = 0x7F; // a header claiming a width in the billions
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "this is not an image"},
        {"signature only", good.substr(0, 8)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"huge", huge},
    };
    for (const auto& [name, data] : cases) EXPECT_FALSE(Bitmap::fromPngBytes(bytes(data))) << name;
    // The unchanged bytes still load, so the refusals above are due to the damage.
    EXPECT_TRUE(Bitmap::fromPngBytes(bytes(good)));

    test::writeFile(dir.path() / "bad.png", "GIF89a not a png");
    EXPECT_FALSE(Bitmap::loadPng(dir.path() / "bad.png"));
    EXPECT_FALSE(Bitmap::loadPng(dir.path() / "absent.png"));
}

} // namespace
} // namespace kv
