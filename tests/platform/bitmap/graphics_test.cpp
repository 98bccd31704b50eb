/*
 * Draws vector shapes into bitmaps and checks texels picked just inside, just outside or on an
 * edge. Graphics records styles and paths in call order, with a style set before the path that
 * uses it, and Bitmap::draw turns the record into texels, through a matrix if one is given. Texel
 * (x, y) covers x to x + 1 and y to y + 1, so its centre lies at a half, which explains the small
 * offsets in the gradient values. The last test checks matrix arithmetic without drawing.
 */
#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

namespace kv {
namespace {

uint32_t alphaOf(uint32_t argb) { return argb >> 24; }
// The colour helpers return int, unlike alphaOf, so their results can be compared with plain int
// literals without a cast.
int red(uint32_t argb) { return (argb >> 16) & 0xFF; }
int green(uint32_t argb) { return (argb >> 8) & 0xFF; }
int blue(uint32_t argb) { return argb & 0xFF; }

TEST(Graphics, FilledCircleCoversInsideOnly) {
    Shape s;
    s.graphics.beginFill(0x00FF00);
    s.graphics.drawCircle(20, 20, 10);
    s.graphics.endFill();
    Bitmap b(40, 40);
    b.draw(s);
    EXPECT_EQ(b.getPixel32(20, 20), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel32(20, 11), 0xFF00FF00u); // just inside the top
    EXPECT_EQ(b.getPixel32(20, 8), 0u);           // just outside it
    EXPECT_EQ(b.getPixel32(28, 28), 0u);          // beyond the rim on the diagonal
    // The farthest corner of this texel, (27, 27), is 9.9 from the centre and so within the radius
    // of 10, which makes the coverage full. The nearest corner of (28, 28) is already 11.3 away.
    EXPECT_EQ(b.getPixel32(26, 26), 0xFF00FF00u);
}

TEST(Graphics, DrawMatrixMovesAndScalesTheShape) {
    Shape s;
    s.graphics.beginFill(0xFF0000);
    s.graphics.drawRect(0, 0, 2, 2);
    // Scaling comes first, so the square 0 to 2 grows to 0 to 10 and then moves to 10 to 20, with
    // 19 as its last texel. In the other order the offset would be scaled too and the square would
    // start at 50.
    Matrix m = Matrix::scaling(5, 5);
    m.translate(10, 10);
    Bitmap b(30, 30);
    b.draw(s, m);
    EXPECT_EQ(b.getPixel32(10, 10), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(19, 19), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(20, 20), 0u);
    EXPECT_EQ(b.getPixel32(9, 15), 0u);
}

TEST(Graphics, QuadraticCurvePassesThroughItsMidpoint) {
    Shape s;
    s.graphics.lineStyle(2, 0x000000);
    s.graphics.moveTo(10, 50);
    s.graphics.curveTo(50, 10, 90, 50); // halfway point: (10 + 2 * 50 + 90) / 4, (50 + 2 * 10 + 50) / 4
    Bitmap b(100, 60);
    b.draw(s);
    // The curve runs level at its midpoint, so the line of thickness 2 covers y from 29 to 31
    // there and row 30 lies within it.
    EXPECT_GT(alphaOf(b.getPixel32(50, 30)), 200u);
    EXPECT_EQ(alphaOf(b.getPixel32(50, 10)), 0u); // the control point is not on the curve
    EXPECT_EQ(alphaOf(b.getPixel32(50, 49)), 0u); // nor is the straight chord
}

TEST(Graphics, EvenOddFillLeavesNestedPathsHollow) {
    Shape s;
    s.graphics.beginFill(0x0000FF);
    s.graphics.drawCircle(30, 30, 20);
    // Both circles belong to one fill, so the centre is enclosed twice, an even number, and stays
    // empty. The point (30, 15) is 15 from the centre and enclosed only by the outer circle.
    s.graphics.drawCircle(30, 30, 10);
    s.graphics.endFill();
    Bitmap b(60, 60);
    b.draw(s);
    EXPECT_EQ(b.getPixel32(30, 30), 0u);
    EXPECT_EQ(b.getPixel32(30, 15), 0xFF0000FFu);
}

TEST(Graphics, OpenFillPathIsClosedAndItsOutlineToo) {
    Shape s;
    s.graphics.lineStyle(2, 0xFF0000);
    s.graphics.beginFill(0xFFFFFF);
    s.graphics.moveTo(5, 5);
    s.graphics.lineTo(35, 5);
    s.graphics.lineTo(35, 35); // no way back to (5, 5): endFill closes it
    s.graphics.endFill();
    Bitmap b(40, 40);
    b.draw(s);
    EXPECT_EQ(b.getPixel32(30, 12), 0xFFFFFFFFu); // inside the triangle
    EXPECT_EQ(b.getPixel32(12, 30), 0u);          // outside it
    // The diagonal runs through opposite corners of this texel, and the other two are about 0.7
    // away, within the line's half thickness of 1. Low green shows that the line is painted over
    // the white fill.
    uint32_t closing = b.getPixel32(20, 20);      // on the closing diagonal
    EXPECT_GT(alphaOf(closing), 200u);
    EXPECT_GT(red(closing), 200);
    EXPECT_LT(green(closing), 128);
}

struct GradientCase {
    const char* name;
    int x, y;
    uint32_t expected; // straight 0xAARRGGBB
};

// The tolerance applies to each channel by itself, on straight colour.
void expectNear(const Bitmap& b, const GradientCase& c, int tolerance) {
    uint32_t got = b.getPixel32(c.x, c.y);
    EXPECT_NEAR(static_cast<int>(alphaOf(got)), static_cast<int>(alphaOf(c.expected)), tolerance) << c.name;
    EXPECT_NEAR(red(got), red(c.expected), tolerance) << c.name;
    EXPECT_NEAR(green(got), green(c.expected), tolerance) << c.name;
    EXPECT_NEAR(blue(got), blue(c.expected), tolerance) << c.name;
}

TEST(Graphics, LinearGradientRunsAcrossItsBox) {
    Shape s;
    Matrix box;
    // The box stretches the gradient over x from 0 to 100. Column 50 has its centre at 50.5, which
    // gives red 126 and blue 129, close to the expected 128; columns 0 and 99 are likewise half a
    // texel away from the pure colours.
    box.createGradientBox(100, 10);
    s.graphics.beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box);
    s.graphics.drawRect(0, 0, 100, 10);
    Bitmap b(100, 10);
    b.draw(s);
    const GradientCase cases[] = {
        {"start", 0, 5, 0xFFFF0000}, {"end", 99, 5, 0xFF0000FF}, {"middle", 50, 5, 0xFF800080}};
    for (const auto& c : cases) expectNear(b, c, 6);
}

TEST(Graphics, TurnedGradientBoxRunsDownwardWithInnerStops) {
    // A capsule shading: dark edges, a white band in the middle third, over a 20-texel height.
    Shape s;
    Matrix box;
    // After the quarter turn the gradient runs down and spans the height of 20, not the width of
    // 54. Stops 107 and 148 of 255 fall at y 8.4 and 11.6, so row 10 is pure white. The centre of
    // row 0 is 6% of the way from 0x40 to white: 64 + 0.06 * 191 is about 75, or 0x4B.
    box.createGradientBox(54, 20, std::numbers::pi / 2);
    s.graphics.beginGradientFill(GradientType::Linear, {0x404040, 0xFFFFFF, 0xFFFFFF, 0x404040}, {1, 1, 1, 1},
                                 {0, 107, 148, 255}, box);
    s.graphics.drawRect(0, 0, 54, 20);
    Bitmap b(54, 20);
    b.draw(s);
    const GradientCase cases[] = {
        {"top", 27, 0, 0xFF4B4B4B}, {"middle", 5, 10, 0xFFFFFFFF}, {"bottom", 40, 19, 0xFF4B4B4B}};
    for (const auto& c : cases) expectNear(b, c, 8);
    EXPECT_EQ(b.getPixel32(0, 10), b.getPixel32(53, 10)); // no change across
}

TEST(Graphics, RadialGradientFromCentreToRim) {
    Shape s;
    Matrix box;
    box.createGradientBox(100, 100);
    // Colour and alpha both fade from the centre at (50, 50) to the rim at radius 50. Texel (2, 2)
    // is about 67 away, where the last stop carries on and keeps it transparent.
    s.graphics.beginGradientFill(GradientType::Radial, {0xFFFFFF, 0x000000}, {1, 0}, {0, 255}, box);
    s.graphics.drawRect(0, 0, 100, 100);
    Bitmap b(100, 100);
    b.draw(s);
    const GradientCase cases[] = {
        {"centre", 50, 50, 0xFFFFFFFF}, {"rim", 50, 0, 0x00000000}, {"beyond the rim", 2, 2, 0x00000000}};
    for (const auto& c : cases) expectNear(b, c, 8);
    // The centre of this texel is about 25.5 from the middle, or 0.51 of the radius, so alpha is
    // near 0.49 * 255 = 125.
    uint32_t halfway = b.getPixel32(75, 50);
    EXPECT_NEAR(static_cast<int>(alphaOf(halfway)), 127, 8);
}

TEST(Graphics, BitmapFillRepeatsOrStretchesItsEdges) {
    Bitmap tile(2, 2, 0xFFFF0000);
    tile.setPixel32(1, 0, 0xFF00FF00);
    tile.setPixel32(0, 1, 0xFF00FF00);
    for (bool repeat : {true, false}) {
        Shape s;
        // The tile is a checkerboard whose first texel is moved to (2, 2). When repeating, (9, 8)
        // is tile texel (7 mod 2, 6 mod 2) = (1, 0), green; otherwise it is held at the last texel
        // (1, 1), red. That makes it a point where the two modes differ.
        s.graphics.beginBitmapFill(tile, Matrix::translation(2, 2), repeat);
        s.graphics.drawRect(0, 0, 12, 12);
        Bitmap b(12, 12);
        b.draw(s);
        EXPECT_EQ(b.getPixel32(2, 2), 0xFFFF0000u) << repeat;
        EXPECT_EQ(b.getPixel32(3, 2), 0xFF00FF00u) << repeat;
        if (repeat) {
            EXPECT_EQ(b.getPixel32(8, 8), 0xFFFF0000u);
            EXPECT_EQ(b.getPixel32(9, 8), 0xFF00FF00u);
            EXPECT_EQ(b.getPixel32(0, 0), 0xFFFF0000u); // tiles reach before the origin too
        } else {
            EXPECT_EQ(b.getPixel32(9, 8), 0xFFFF0000u);  // the bottom-right texel carried on
            EXPECT_EQ(b.getPixel32(10, 2), 0xFF00FF00u); // the top-right texel carried right
        }
    }
}

TEST(Graphics, MiterAndRoundJointsDifferAtTheCorner) {
    auto corner = [](JointStyle joint) {
        Shape s;
        s.graphics.lineStyle(10, 0x000000, 1, false, LineScaleMode::Normal, CapsStyle::None, joint, 16);
        s.graphics.moveTo(10, 10);
        s.graphics.lineTo(50, 10);
        s.graphics.lineTo(50, 50);
        Bitmap b(60, 60);
        b.draw(s);
        return b;
    };
    // The outer corner of a 10-wide line turning at (50, 10) is (55, 5).
    EXPECT_GT(alphaOf(corner(JointStyle::Miter).getPixel32(54, 5)), 200u);
    // A round joint reaches 5 from (50, 10), but the nearest corner of this texel, (54, 6), is 5.7
    // away. A bevel cuts straight from (50, 5) to (55, 10) and misses it as well.
    EXPECT_EQ(alphaOf(corner(JointStyle::Round).getPixel32(54, 5)), 0u);
    EXPECT_EQ(alphaOf(corner(JointStyle::Bevel).getPixel32(54, 5)), 0u);
    EXPECT_GT(alphaOf(corner(JointStyle::Round).getPixel32(53, 7)), 200u); // inside the round joint
}

TEST(Graphics, LineThicknessFollowsTheScaleModeAndHinting) {
    auto rows = [](bool hinting, LineScaleMode mode, double scale) {
        Shape s;
        s.graphics.lineStyle(1, 0x000000, 1, hinting, mode, CapsStyle::None);
        // Dividing by the scale cancels the matrix, so the line lands on y = 10 at every scale and
        // only its thickness can differ.
        s.graphics.moveTo(0, 10 / scale);
        s.graphics.lineTo(40 / scale, 10 / scale);
        Bitmap b(40, 20);
        b.draw(s, Matrix::scaling(scale, scale));
        std::vector<int> a;
        // Entry i holds row 7 + i, so rows 9 and 10 are entries 2 and 3.
        for (int y = 7; y <= 13; ++y) a.push_back(static_cast<int>(alphaOf(b.getPixel32(20, y))));
        return a;
    };
    // Rows 7..13 across a horizontal line on y = 10.
    std::vector<int> straddling = rows(false, LineScaleMode::Normal, 1);
    // Half of row 9 and half of row 10 (coverage is sampled, so not exactly half each).
    EXPECT_NEAR(straddling[2], 128, 12);
    EXPECT_NEAR(straddling[3], 128, 12);
    EXPECT_NEAR(straddling[2] + straddling[3], 255, 2);
    // Hinting shifts the line onto whole texels, so row 10 takes all of it instead of sharing it
    // with row 9.
    std::vector<int> hinted = rows(true, LineScaleMode::Normal, 1);
    EXPECT_EQ(hinted, (std::vector<int>{0, 0, 0, 255, 0, 0, 0}));
    std::vector<int> scaled = rows(false, LineScaleMode::Normal, 4); // 4 texels: rows 8..11
    EXPECT_EQ(scaled, (std::vector<int>{0, 255, 255, 255, 255, 0, 0}));
    // With this mode the thickness stays 1 under a scale of 4, which must give the same rows as
    // the unscaled line.
    std::vector<int> unscaled = rows(false, LineScaleMode::None, 4);
    EXPECT_EQ(unscaled, straddling);
}

TEST(Graphics, GradientLineIsShadedAlongItsBox) {
    Shape s;
    Matrix box;
    box.createGradientBox(100, 10);
    s.graphics.lineStyle(4, 0x000000, 1, false, LineScaleMode::Normal, CapsStyle::None);
    // This replaces the black of the line but keeps its thickness and caps, so lineStyle has to
    // come first. The line covers rows 3 to 6, leaving row 0 clear.
    s.graphics.lineGradientStyle(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, box);
    s.graphics.moveTo(0, 5);
    s.graphics.lineTo(100, 5);
    Bitmap b(100, 10);
    b.draw(s);
    expectNear(b, {"start", 1, 5, 0xFFFF0000}, 10);
    expectNear(b, {"end", 98, 5, 0xFF0000FF}, 10);
    EXPECT_EQ(b.getPixel32(50, 0), 0u);
}

TEST(Graphics, ClearForgetsEverything) {
    Shape s;
    s.graphics.beginFill(0xFFFFFF);
    s.graphics.drawRect(0, 0, 10, 10);
    s.graphics.clear();
    s.graphics.lineTo(5, 5); // no fill and no line style any more
    Bitmap b(10, 10);
    b.draw(s);
    // Comparing whole bitmaps makes even a single stray texel fail the test.
    EXPECT_EQ(b, Bitmap(10, 10));
}

TEST(Matrix, GradientBoxMapsTheUnitSquareOntoTheBox) {
    Matrix m;
    // Gradients are defined on a square from -819.2 to 819.2. The matrix scales x by 200 / 1638.4
    // and moves the centre to 10 + 100 = 110, so the left end lands at 110 - 100 = 10 and the
    // right end at 210.
    m.createGradientBox(200, 100, 0, 10, 20);
    Point a = m.transformPoint({-819.2, -819.2}), z = m.transformPoint({819.2, 819.2});
    EXPECT_NEAR(a.x, 10, 1e-9);
    EXPECT_NEAR(a.y, 20, 1e-9);
    EXPECT_NEAR(z.x, 210, 1e-9);
    EXPECT_NEAR(z.y, 120, 1e-9);
    Matrix m2 = Matrix::translation(3, 4);
    m2.scale(2, 2); // appended: (3, 4) becomes (6, 8)
    Point p = m2.transformPoint({1, 1});
    EXPECT_NEAR(p.x, 8, 1e-12);
    EXPECT_NEAR(p.y, 10, 1e-12);
    Point back = m2.inverted().transformPoint(p);
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    // A zero scale flattens x and cannot be undone, so invert reports false.
    Matrix flat = Matrix::scaling(0, 1);
    EXPECT_FALSE(flat.invert());
}

} // namespace
} // namespace kv
