#include "game/Logic.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// Moves `offset` back by one tile when it left the band of half a tile around 0.
void wrapTile(double& offset, double pitch, int half) {
    if (offset > half)
        offset -= pitch;
    else if (offset < -half)
        offset += pitch;
}

void box(double cx, double cy, double hw, double hh, double margin, double& x1, double& y1, double& x2, double& y2) {
    x1 = cx - (hw + margin);
    x2 = cx + (hw + margin);
    y1 = cy - (hh + margin);
    y2 = cy + (hh + margin);
}
} // namespace

// The zoom follows the player's length with one fixed step per redraw (not per tick), except that
// a zoom above 1 (the match reset's) jumps to the target at once.
void Logic::zoomStep() {
    dgsc = 0.35 + 0.35 / std::max(1.0, (snake->sct + 16) / 36.0);
    if (gsc == dgsc) return;
    if (gsc > 1)
        gsc = dgsc;
    else if (gsc < dgsc)
        gsc = std::min(dgsc, gsc + 0.0002);
    else
        gsc = std::max(dgsc, gsc - 0.0002);
    grsz();
}

void Logic::cameraStep() {
    if (!snake) return;
    zoomStep();
    lvx = view_xx;
    lvy = view_yy;
    view_xx = snake->xx;
    view_yy = snake->yy;
    if (choosing_skin) {
        view_xx -= 104;
        gsc = dgsc = 1;
    }
    if (game_layer) {
        game_layer->x = -view_xx;
        game_layer->y = -view_yy;
    }

    bgx -= view_xx - lvx;
    bgy -= view_yy - lvy;
    wrapTile(bgx, bgw, bgw2);
    wrapTile(bgy, bgh, bgh2);
    if (bg_layer) {
        bg_layer->x = bgx;
        bg_layer->y = bgy;
    }

    view_ang = std::atan2(view_yy - gameRadius, view_xx - gameRadius);
    view_dist = std::hypot(view_xx - gameRadius, view_yy - gameRadius);

    double hw = mww2 / gsc, hhalf = mhh2 / gsc;
    box(view_xx, view_yy, hw, hhalf, 84, bpx1, bpy1, bpx2, bpy2);
    box(view_xx, view_yy, hw, hhalf, 24, fpx1, fpy1, fpx2, fpy2);
    box(view_xx, view_yy, hw, hhalf, 210, apx1, apy1, apx2, apy2);
    box(view_xx, view_yy, hw, hhalf, 1500, spx1, spy1, spx2, spy2);
}

} // namespace kv
