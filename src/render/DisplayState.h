#pragma once

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"

#include <memory>
#include <vector>

namespace kv {

// The controller's display tree, its logical screen size and the camera, under the short
// names the drawing code uses. The layers are made once the display root exists.
struct DisplayState {
    // --- logical screen: 480 units high. It fills the stage, except that a stage narrower than
    // 4:3 shows it letterboxed: the view box is the part of the stage it covers, in pixels.
    double force_game_scale = 1;
    int view_x = 0, view_y = 0, view_w = 0, view_h = 0;
    double ww = 0, hh = 0;
    int mww = 0, mhh = 0, mww2 = 0, mhh2 = 0;
    // A point in stage pixels in logical units of the top-left frame.
    double unitsX(double px) const { return (px - view_x) * force_game_scale; }
    double unitsY(double py) const { return (py - view_y) * force_game_scale; }

    // --- layers, in drawing order
    std::shared_ptr<Sprite> all_layer, gameholder_layer, bg_layer, game_layer, food_layer;
    std::shared_ptr<QuadBatch> moving_food_batch, snake_batch, snake_add_batch;
    std::shared_ptr<Sprite> stats_layer, login_layer, skin_layer, settings_layer;
    std::shared_ptr<QuadBatch> arrow_batch, arrow_add_batch;
    std::shared_ptr<QuadBatch> final_text_batch; // end-of-match lines on the menu

    // --- camera and zoom
    double view_xx = 0, view_yy = 0;
    double lvx = 0, lvy = 0;
    double view_ang = 0, view_dist = 0;
    double dgsc = 0;
    double bgx = 0, bgy = 0;
    double bgw = 512, bgh = 512;
    int bgw2 = 256, bgh2 = 256;
    std::vector<std::shared_ptr<Image>> bgs;

    // --- culling boxes around the view centre
    double bpx1 = 0, bpy1 = 0, bpx2 = 0, bpy2 = 0; // bodies, margin 84
    double fpx1 = 0, fpy1 = 0, fpx2 = 0, fpy2 = 0; // food, margin 24
    double apx1 = 0, apy1 = 0, apx2 = 0, apy2 = 0; // antennas, margin 210
    double spx1 = 0, spy1 = 0, spx2 = 0, spy2 = 0; // far, margin 1500
};

} // namespace kv
