#include "platform/bitmap/Bitmap.h"
#include "platform/svg/SvgPicture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// A 20 x 10 picture with a red 10 x 6 block at (5, 2) and a blue one with a 2-wide outline.
constexpr const char* kPicture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
  <rect x="5" y="2" width="10" height="6" fill="#ff0000"/>
  <rect x="16" y="4" width="2" height="2" fill="#0000ff" stroke="#0000ff" stroke-width="2"/>
</svg>)";

TEST(SvgPicture, SizeAndInkBounds) {
    auto p = SvgPicture::fromString(kPicture);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->width(), 20);
    EXPECT_DOUBLE_EQ(p->height(), 10);
    Rect r = p->bounds(); // the outline reaches one texel beyond the blue block
    EXPECT_NEAR(r.x, 5, 1e-6);
    EXPECT_NEAR(r.y, 2, 1e-6);
    EXPECT_NEAR(r.width, 14, 1e-6);
    EXPECT_NEAR(r.height, 6, 1e-6);
}

TEST(SvgPicture, RenderAtScaleTwoDoublesEverything) {
    auto p = SvgPicture::fromString(kPicture);
    ASSERT_TRUE(p);
    Bitmap b = p->render(2);
    ASSERT_EQ(b.width(), 40);
    ASSERT_EQ(b.height(), 20);
    EXPECT_EQ(b.getPixel32(10, 4), 0xFFFF0000u);  // top-left of the red block
    EXPECT_EQ(b.getPixel32(29, 15), 0xFFFF0000u); // its bottom-right
    EXPECT_EQ(b.getPixel32(9, 4), 0u);
    EXPECT_EQ(b.getPixel32(10, 3), 0u);
    EXPECT_EQ(b.getPixel32(34, 10), 0xFF0000FFu);
}

TEST(SvgPicture, RenderIntoFollowsTheMatrix) {
    auto p = SvgPicture::fromString(kPicture);
    ASSERT_TRUE(p);
    Bitmap b(30, 30, 0xFF00FF00);
    p->renderInto(b, Matrix::translation(5, 10));
    EXPECT_EQ(b.getPixel32(10, 12), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(9, 12), 0xFF00FF00u); // drawn over, not replacing
}

TEST(SvgPicture, ViewBoxGivesTheSizeWhenThereIsNoneAndFilesLoad) {
    test::TempDir dir;
    test::writeFile(dir.path() / "box.svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 15"><circle cx="15" cy="7.5" r="5" fill="#fff"/></svg>)");
    auto p = SvgPicture::load(dir.path() / "box.svg");
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->width(), 30);
    EXPECT_DOUBLE_EQ(p->height(), 15);
    EXPECT_EQ(p->render().getPixel32(15, 7), 0xFFFFFFFFu);
}

TEST(SvgPicture, InvalidPicturesFailCleanly) {
    test::TempDir dir;
    test::writeFile(dir.path() / "junk.svg", "\x89PNG this is no picture");
    test::writeFile(dir.path() / "cut.svg", std::string(kPicture).substr(0, 60));
    EXPECT_FALSE(SvgPicture::load(dir.path() / "absent.svg"));
    EXPECT_FALSE(SvgPicture::load(dir.path() / "junk.svg"));
    EXPECT_FALSE(SvgPicture::load(dir.path() / "cut.svg"));
    EXPECT_FALSE(SvgPicture::fromString(""));
    EXPECT_FALSE(SvgPicture::fromString("<html><body>hello</body></html>"));
}

} // namespace
} // namespace kv
