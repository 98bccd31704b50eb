#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/bitmap/Graphics.h"
#include "platform/core/Geometry.h"
#include "render/art/Captions.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace kv {

// --- drawing vocabulary of the art
//
// Every picture is given in units and drawn `scale` texels a unit (the art scale, see ArtScale.h):
// sizes, positions, line widths and blur radii all grow with it, so a picture keeps its size on
// screen and only gains texels.

// A transparent (or `fill`ed, premultiplied 0xAARRGGBB) bitmap of w x h units.
Bitmap canvas(int w, int h, int scale, uint32_t fill = 0);
// Draws units into texels: scaling by `scale` after moving by (x, y) units.
Matrix scaled(int scale, double x = 0, double y = 0);

// How far, in texels, `passes` passes of a box blur `blur` texels wide carry a painted texel.
int blurReach(double blur, int passes);
// Pads the bitmap with `texels` clear texels on every side (its middle stays its middle).
void giveRoom(Bitmap& bm, int texels);
// A soft black halo of `g` texels around everything opaque (a drop shadow that does not move).
void glow(Bitmap& bm, double g, int scale, int clear);
// A soft black shadow `distance` texels below, blurred `blur` texels. The drawing leaves `clear`
// units clear at its every edge; first the bitmap grows by as many whole units on every side as
// the shadow reaches past them, so that none of it is cut off.
void shadow(Bitmap& bm, double distance, double blur, int scale, int clear);
// A closed polygon added to the current fill (and line) of `g`.
void polygon(Graphics& g, std::initializer_list<Point> points);
// A closed polygon whose outline also joins at its first corner: the path runs on to the second
// corner, so the start is mitred like every other corner instead of ending in caps.
void outlinedPolygon(Graphics& g, std::initializer_list<Point> points);
// A w x h bitmap with a disc of `colour` (0xRRGGBB, opaque) and radius r at (cx, cy).
Bitmap disc(int w, int h, double cx, double cy, double r, uint32_t colour, int scale = 1);
// A w x h bitmap with `picture` (drawn at the same scale) copied to (x, y).
Bitmap pictureAt(const Bitmap& picture, int w, int h, int x, int y, int scale = 1);

// --- screen pictures

// Where a menu button's caption goes on its picture: a box in units, relative to the picture's
// centre (the button pictures are symmetric about it, whatever margin their clip leaves), the
// largest font size, and the colour of an outline round the letters (none when 0).
struct MenuCaption {
    Rect box;
    double size = 0;
    uint32_t outline = 0;
};
MenuCaption menuCaption(Caption which);
// A menu button's caption alone, white on one line, shrunk to fit its box where it is long: the
// fonts belong to the thread that draws the texts, so the label is drawn apart from its button.
Bitmap menuLabel(Caption which, std::string_view text, int scale = 1);
// The button's picture (drawn at the same scale) with its label centred in its caption box.
Bitmap captionedButton(Bitmap picture, const Bitmap& label, Caption which, int scale = 1);

// A control mode's tile on the settings screen: the picture (drawn at 0.75) fitted on a button
// panel with its caption below; every mode's tile is of one size. The caption is drawn apart,
// by the thread that draws the texts: word-wrapped and centred in the band below the picture.
constexpr int kModeTileWidth = 400, kModeTileHeight = 500;
Bitmap modeCaption(std::string_view text, int scale = 1);
Bitmap controlModePicture(const Bitmap& picture, const Bitmap& caption, int scale = 1);
// The menu backdrop: the bitmap repeated under a fixed squeeze, 512 x 512.
Bitmap menuBackground(const Bitmap& pattern, int scale = 1);
// The settings screen's backdrop, 32 x 32: the menu buttons' dark violet, lighter at the top.
Bitmap settingsBackdrop(int scale = 1);
// A panel as the menu's buttons have: a rounded rectangle `r` (units) with corners of radius
// `corner`, a dark violet gradient inside an outline of `accent` (0xRRGGBB) and a soft halo of it.
void buttonPanel(Bitmap& bm, const Rect& r, double corner, uint32_t accent, int scale = 1);
// The previous/next arrow of the skin chooser, 128 x 128: a white arrow pointing right on a
// button panel.
Bitmap skinArrow(int scale = 1);
// The move-controls button: its picture with the caption above it.
Bitmap moveControlsPicture(const Bitmap& picture, std::string_view text, int scale = 1);
// The red badge with an exclamation mark on the settings button, 84 x 84.
Bitmap settingsBadge(int scale = 1);
// Two white arrows chasing each other round a circle, 170 x 170.
Bitmap spinner(int scale = 1);

// --- world and overlay pictures

// The steering arrow under a finger, pointing right, 84 x 84.
Bitmap steeringArrow(int scale = 1);
// The soft ring under every body image: in a 110 x 110 square, black around the point (55, 60)
// with alpha 1 − min(1, |d − 29| / 20) at distance d. Only the 99 x 99 texels from (6, 11) on
// are kept (the rest of the square is clear), so that every shadow costs a fifth less fill;
// the square's centre (55, 55), where the image is pivoted, lies at kShadowRingPivot there.
Bitmap shadowRing(int scale = 1);
constexpr int kShadowRingSide = 99;
constexpr int kShadowRingLeft = 6, kShadowRingTop = 11;
constexpr double kShadowRingPivotX = 55 - kShadowRingLeft, kShadowRingPivotY = 55 - kShadowRingTop;
// Every body frame is opaque this far from its centre, in texels, with room for a mipmap level's
// blur: a shadow need not be drawn where a body image of at least its scale lies over it.
constexpr double kBodyCoverRadius = 25;
// The eye outline of skin 41, 32 x 32: a white ring about (16, 16), from kEyeRingInner to 16
// units out. Tinted black and laid over the eye the head's art already has, it outlines that eye
// instead of covering it.
Bitmap eyeRing(int scale = 1);
constexpr double kEyeRingInner = 11;
// The bulb of skin 24: a red gradient fading to nothing at its right edge, 64 x 64.
Bitmap gradientBulb(int scale = 1);
// The bulb of skin 25: an orange bracket opening to the right, 84 x 84.
Bitmap bracketBulb(int scale = 1);
// One antenna link: a capsule, white along its middle so the skin's tint shows there, 54 x 20.
Bitmap antennaLink(int scale = 1);
// The arena tile: 520 x 520, the 512-texel pattern repeated so neighbouring tiles overlap.
Bitmap backgroundTile(const Bitmap& tile, int scale = 1);
// The minimap disc with two lighter quarters, 94 x 94, before its shadow.
Bitmap minimapDisc(int scale = 1);
// The minimap disc with its shadow.
Bitmap minimap(int scale = 1);

// --- body and food

// The atlas frame a colour number wears.
int bodyFrameOf(int colour);
// Draws the white stars some colour numbers carry onto their 64 x 64 frame; others are untouched.
void drawStars(Bitmap& frame, int colour, int scale = 1);
// The additive halo of a body frame, blurred, with room for all of the blur on every side.
Bitmap bodyGlow(const Bitmap& frame, int scale = 1);
// A food pellet, 64 x 64: the top-left of `pattern` at 0.6.
Bitmap foodPicture(const Bitmap& pattern, int scale = 1);

} // namespace kv
