#pragma once

#include <string>
#include <string_view>

namespace kv {

class Glyphs;
class Random;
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

// All of the above, once the layers exist: draws every texture into `t` at `scale` and packs it,
// keeps the way to draw a sheet again after the GPU context is lost, makes the glyph images and
// the image nodes, and fills the overlay of `stats_layer` when there is one. `random` is the
// game's stream: the food pictures and their turns draw from it.
void makeArt(Textures& t, Glyphs& glyphs, ImageState& images, Sprite* stats_layer, const std::string& lang, int scale,
             Random& random);

} // namespace kv
