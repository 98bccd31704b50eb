#include "render/Renderer.h"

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
void Renderer::zoomStep() {
    d.dgsc = 0.35 + 0.35 / std::max(1.0, (w.snake->sct + 16) / 36.0);
    if (w.gsc == d.dgsc) return;
    if (w.gsc > 1)
        w.gsc = d.dgsc;
    else if (w.gsc < d.dgsc)
        w.gsc = std::min(d.dgsc, w.gsc + 0.0002);
    else
        w.gsc = std::max(d.dgsc, w.gsc - 0.0002);
    grsz();
}

void Renderer::grsz() {
    if (!d.gameholder_layer) return;
    d.gameholder_layer->scaleX = d.gameholder_layer->scaleY = w.gsc;
}

void Renderer::cameraStep() {
    if (!w.snake) return;
    zoomStep();
    d.lvx = d.view_xx;
    d.lvy = d.view_yy;
    d.view_xx = w.snake->xx;
    d.view_yy = w.snake->yy;
    if (t.choosing_skin) {
        d.view_xx -= 104;
        w.gsc = d.dgsc = 1;
    }
    if (d.game_layer) {
        d.game_layer->x = -d.view_xx;
        d.game_layer->y = -d.view_yy;
    }

    d.bgx -= d.view_xx - d.lvx;
    d.bgy -= d.view_yy - d.lvy;
    wrapTile(d.bgx, d.bgw, d.bgw2);
    wrapTile(d.bgy, d.bgh, d.bgh2);
    if (d.bg_layer) {
        d.bg_layer->x = d.bgx;
        d.bg_layer->y = d.bgy;
    }

    d.view_ang = std::atan2(d.view_yy - w.gameRadius, d.view_xx - w.gameRadius);
    d.view_dist = std::hypot(d.view_xx - w.gameRadius, d.view_yy - w.gameRadius);

    double hw = d.mww2 / w.gsc, hhalf = d.mhh2 / w.gsc;
    box(d.view_xx, d.view_yy, hw, hhalf, 84, d.bpx1, d.bpy1, d.bpx2, d.bpy2);
    box(d.view_xx, d.view_yy, hw, hhalf, 24, d.fpx1, d.fpy1, d.fpx2, d.fpy2);
    box(d.view_xx, d.view_yy, hw, hhalf, 210, d.apx1, d.apy1, d.apx2, d.apy2);
    box(d.view_xx, d.view_yy, hw, hhalf, 1500, d.spx1, d.spy1, d.spx2, d.spy2);
}

} // namespace kv
