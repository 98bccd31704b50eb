#include "render/Renderer.h"

#include "platform/display/Root.h"
#include "platform/stage/Framework.h"
#include "render/Textures.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// A container that takes no touches.
std::shared_ptr<Sprite> newSprite() {
    auto sprite = std::make_shared<Sprite>();
    sprite->touchable = false;
    return sprite;
}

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
void Renderer::buildLayers(Root& root) {
    d.all_layer = child(root, newSprite());
    d.gameholder_layer = child(*d.all_layer, newSprite());
    d.bg_layer = child(*d.gameholder_layer, newSprite());
    // The tiles have no transparent texel: they need not be blended with the clear under them.
    d.bg_layer->blendMode = BlendMode::None;
    d.game_layer = child(*d.gameholder_layer, newSprite());
    d.food_layer = child(*d.game_layer, newSprite());
    d.moving_food_batch = newBatch(*d.game_layer);
    d.snake_batch = newBatch(*d.game_layer);
    d.snake_add_batch = newBatch(*d.game_layer);
    // Room for a crowded screen from the start, so that a busy moment in a match does not
    // have to grow a batch. A shadow under an opaque body takes four quads.
    d.moving_food_batch->reserve(1024);
    d.snake_batch->reserve(14336);
    d.snake_add_batch->reserve(2048);
    d.stats_layer = child(*d.all_layer, newSprite());
    d.login_layer = child(*d.all_layer, newSprite());
    d.final_text_batch = std::make_shared<QuadBatch>();
    d.login_layer->addChild(d.final_text_batch);
    d.skin_layer = child(*d.all_layer, newSprite());
    d.skin_layer->visible = false;
    d.settings_layer = child(*d.all_layer, newSprite());
    d.settings_layer->visible = false;
    d.arrow_batch = newBatch(*d.all_layer);
    d.arrow_add_batch = newBatch(*d.all_layer);
    grsz();
}

// A stage narrower than 4:3 gets a 4:3 band across its middle, with bars above and below: the
// layout is made for 4:3 and wider, and would overlap itself on a narrower screen.
void Renderer::fitStage(Framework& gpu, int stageWidth, int stageHeight) {
    const int sw = std::max(1, stageWidth), sh = std::max(1, stageHeight);
    d.view_x = 0;
    d.view_w = sw;
    d.view_h = sw * 3 < sh * 4 ? std::max(1, sw * 3 / 4) : sh;
    d.view_y = (sh - d.view_h) / 2;
    d.force_game_scale = 480.0 / d.view_h;
    Root& root = gpu.root();
    root.scaleX = root.scaleY = 1 / d.force_game_scale;
    root.setStageSize(d.view_w, d.view_h);
    gpu.setViewport(d.view_x, d.view_y, d.view_w, d.view_h);
}

// The centre frame's origin is the screen centre.
void Renderer::layoutScreen() {
    d.ww = d.view_w * d.force_game_scale;
    d.hh = d.view_h * d.force_game_scale;
    d.mww = static_cast<int>(std::ceil(d.ww));
    d.mhh = static_cast<int>(std::ceil(d.hh));
    d.mww2 = static_cast<int>(std::ceil(d.mww / 2.0));
    d.mhh2 = static_cast<int>(std::ceil(d.mhh / 2.0));
    if (d.all_layer) {
        d.all_layer->x = d.mww2;
        d.all_layer->y = d.mhh2;
    }
}

// Enough 512-unit tiles to cover the screen down to a zoom of 0.3, flattened into one static batch.
// Each tile shows 518 texels, so neighbours overlap by 6 units and no seam shows.
void Renderer::rebuildBackground() {
    if (!d.bg_layer || !t.textures.bgp_t || !t.textures.bgp_t->texture.texture()) return;
    int wx = static_cast<int>(std::ceil(d.mww / 0.3 / 512));
    int wy = static_cast<int>(std::ceil(d.mhh / 0.3 / 512));
    size_t wanted = static_cast<size_t>(wx) * static_cast<size_t>(wy);
    while (d.bgs.size() > wanted) {
        d.bg_layer->removeChild(d.bgs.back().get());
        d.bgs.pop_back();
    }
    while (d.bgs.size() < wanted) {
        auto tile = std::make_shared<Image>(t.textures.bgp_t->texture);
        tile->touchable = false;
        d.bg_layer->addChild(tile);
        d.bgs.push_back(tile);
    }
    d.bg_layer->flatten();
    for (int a = 0; a < wx; ++a)
        for (int b = 0; b < wy; ++b) {
            Image& tile = *d.bgs[static_cast<size_t>(a * wy + b)];
            tile.x = a * 512.0 - wx * 512.0 / 2;
            tile.y = b * 512.0 - wy * 512.0 / 2;
        }
}

} // namespace kv
