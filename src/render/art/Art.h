#pragma once

#include <string_view>

namespace kv {

class Glyphs;
class Logic;
class RandomUtil;
class Sprite;
class Textures;
struct ImageState;

// Draws every picture of the game `scale` texels a unit (the art scale, see ArtScale.h) and
// prepares it on its sheet, in the start-up order, the bitmap font last. The caller packs the
// sheets (finishTextures) afterwards. `lang` picks the captions; `random` the food pictures.
void prepareArt(Textures& t, Glyphs& glyphs, std::string_view lang, RandomUtil& random, int scale = 1);

// The food picture of every colour number, each made from one of the five food patterns picked
// at random (part of prepareArt), at the textures' scale.
void prepareFood(Textures& t, RandomUtil& random);

// After packing: the image nodes of the world and of the in-game overlay, with their pivots,
// blend modes and resting settings. `random` turns each food picture.
void makeArtImages(ImageState& images, const Textures& t, RandomUtil& random);

// The overlay images (and its two text batches) as children of `stats_layer`, in drawing order.
void addOverlay(Sprite& stats_layer, ImageState& images);

// All of the above for the controller, once its layers exist: draws and packs every texture into
// its `textures`, makes the glyph images and the image nodes, fills the overlay, hands the food
// images to the food field and the bulbs to the skins, and sets the background tile pitch.
void buildArt(Logic& g);

} // namespace kv
