#include "game/Logic.h"

#include "render/art/Art.h"
#include "render/art/ArtScale.h"

namespace kv {

// The art, once the layers exist, and the parts that draw from it handed their pieces: the
// buttons' label detail, the food field's images, the skins' bulbs and the tile pitch.
void Logic::buildArt() {
    // Chosen once, from the stage the game starts on: a later resize keeps these pictures (the
    // layout follows it, the texels do not).
    const int scale = artScale(display.view_h, stage.maxTextureSide);
    makeArt(textures, glyphs, images, display.stats_layer.get(), lang, scale, stage.random);
    buttons.label_detail = scale;
    // The arena tile repeats every 512 units; its drawn 518 overlap the neighbours.
    display.bgw = display.bgh = 512;
    display.bgw2 = display.bgh2 = 256;
    food.images = images.food_ii;
    skins.bulbs = Skins::Bulbs{images.acbulb_ii.get(), images.cdbulb_ii.get(), images.bulb37_ii.get(),
                               images.bulb39_ii.get(), images.bulb42_ii.get()};
}

} // namespace kv
