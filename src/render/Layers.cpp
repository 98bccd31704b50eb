#include "game/Logic.h"

#include "platform/display/Root.h"

#include <algorithm>
#include <cmath>

namespace kv {

std::shared_ptr<Sprite> Logic::newSprite() {
    auto sprite = std::make_shared<Sprite>();
    sprite->touchable = false;
    return sprite;
}

namespace {
std::shared_ptr<QuadBatch> newBatch(Sprite& parent) {
    auto batch = std::make_shared<QuadBatch>();
    batch->touchable = false;
    parent.addChild(batch);
    return batch;
}

std::shared_ptr<Sprite> child(Sprite& parent, std::shared_ptr<Sprite> sprite) {
    parent.addChild(sprite);
    return sprite;
}
} // namespace

// Every layer is made here once, in drawing order, and never re-parented.
void Logic::buildLayers() {
    Root& root = gpu->root();
    root.alpha = 0.999;
    fitStage();

    all_layer = child(root, newSprite());
    gameholder_layer = child(*all_layer, newSprite());
    bg_layer = child(*gameholder_layer, newSprite());
    // The tiles have no transparent texel: they need not be blended with the clear under them.
    bg_layer->blendMode = BlendMode::None;
    game_layer = child(*gameholder_layer, newSprite());
    food_layer = child(*game_layer, newSprite());
    moving_food_batch = newBatch(*game_layer);
    snake_batch = newBatch(*game_layer);
    snake_add_batch = newBatch(*game_layer);
    // Room for a crowded screen from the start, so that a busy moment in a match does not
    // have to grow a batch. A shadow under an opaque body takes four quads.
    moving_food_batch->reserve(1024);
    snake_batch->reserve(14336);
    snake_add_batch->reserve(2048);
    stats_layer = child(*all_layer, newSprite());
    login_layer = child(*all_layer, newSprite());
    final_text_batch = std::make_shared<QuadBatch>();
    login_layer->addChild(final_text_batch);
    skin_layer = child(*all_layer, newSprite());
    skin_layer->visible = false;
    settings_layer = child(*all_layer, newSprite());
    settings_layer->visible = false;
    arrow_batch = newBatch(*all_layer);
    arrow_add_batch = newBatch(*all_layer);
    renderer.grsz();
}

// The view box and the root's scale, so that the screen is 480 logical units high. A stage
// narrower than 4:3 gets a 4:3 band across its middle, with bars above and below: the layout
// is made for 4:3 and wider, and would overlap itself on a narrower screen.
void Logic::fitStage() {
    const int w = std::max(1, stage.stageWidth), h = std::max(1, stage.stageHeight);
    view_x = 0;
    view_w = w;
    view_h = w * 3 < h * 4 ? std::max(1, w * 3 / 4) : h;
    view_y = (h - view_h) / 2;
    force_game_scale = 480.0 / view_h;
    Root& root = gpu->root();
    root.scaleX = root.scaleY = 1 / force_game_scale;
    root.setStageSize(view_w, view_h);
    gpu->setViewport(view_x, view_y, view_w, view_h);
    if (menu.nick_overlay) menu.nick_overlay->scaleX = menu.nick_overlay->scaleY = force_game_scale;
}

// The logical screen size from the view box; the centre frame's origin is the screen centre.
void Logic::layoutScreen() {
    fitStage();
    ww = view_w * force_game_scale;
    hh = view_h * force_game_scale;
    mww = static_cast<int>(std::ceil(ww));
    mhh = static_cast<int>(std::ceil(hh));
    mww2 = static_cast<int>(std::ceil(mww / 2.0));
    mhh2 = static_cast<int>(std::ceil(mhh / 2.0));
    if (all_layer) {
        all_layer->x = mww2;
        all_layer->y = mhh2;
    }
}

// Enough 512-unit tiles to cover the screen down to a zoom of 0.3, flattened into one static batch.
// Each tile shows 518 texels, so neighbours overlap by 6 units and no seam shows.
void Logic::rebuildBackground() {
    if (!bg_layer || !textures.bgp_t || !textures.bgp_t->texture.texture()) return;
    int wx = static_cast<int>(std::ceil(mww / 0.3 / 512));
    int wy = static_cast<int>(std::ceil(mhh / 0.3 / 512));
    size_t wanted = static_cast<size_t>(wx) * static_cast<size_t>(wy);
    while (bgs.size() > wanted) {
        bg_layer->removeChild(bgs.back().get());
        bgs.pop_back();
    }
    while (bgs.size() < wanted) {
        auto tile = std::make_shared<Image>(textures.bgp_t->texture);
        tile->touchable = false;
        bg_layer->addChild(tile);
        bgs.push_back(tile);
    }
    bg_layer->flatten();
    for (int a = 0; a < wx; ++a)
        for (int b = 0; b < wy; ++b) {
            Image& tile = *bgs[static_cast<size_t>(a * wy + b)];
            tile.x = a * 512.0 - wx * 512.0 / 2;
            tile.y = b * 512.0 - wy * 512.0 / 2;
        }
}

} // namespace kv
