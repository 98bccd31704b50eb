#include "game/Logic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace kv {

namespace {

constexpr int kPreviewPoints = 22;
constexpr double kPointGap = 10;

// A short straight body from the tail to just behind the head, all of it at rest.
SnakePoints previewBody(Logic& g, double x, double y) {
    SnakePoints points;
    points.reserve(kPreviewPoints);
    for (int k = kPreviewPoints; k >= 1; --k) points.push_back(g.world.takePoint(x - kPointGap * k, y, kPointGap, 0));
    return points;
}

// The preview keeps the size and speed of a new snake whatever its point count; it is shown at
// once, without the fade-in of a birth.
void setPreviewMotion(Logic& g, Snake& s) {
    s.wang = s.ang;
    s.sp = 4.8;
    s.spang = std::min(1.0, s.sp / g.spangdv);
    s.sc = 1;
    s.sc13 = 1;
    s.scang = 1;
    s.lsz = 29;
    s.normal_speed = s.ssp = g.normalSpeed1 + g.normalSpeed2 * s.sc;
    s.fsp = s.ssp + 0.1;
    s.wsep = std::max(g.bsep * s.sc, 4.5 / g.gsc);
    s.sep = s.wsep;
    g.world.snl(s);
    s.alive_amt = 1;
}

void stepSkin(Logic& g, int by) {
    if (!g.choosing_skin) return;
    if (g.playing && g.snake) {
        int skin = g.snake->rcv + by;
        if (skin < 0)
            skin = g.max_skin_cv;
        else if (skin > g.max_skin_cv)
            skin = 0;
        g.skins.setSkin(*g.snake, skin);
    }
    g.playSound("Click");
}

} // namespace

void Logic::buildSkinChooser() {
    const TextureRegion arrow = pictureOf(textures.next_t);
    prevskinbtn = makeImageBtn(skin_layer, arrow, 1);
    prevskinbtn->ii->scaleX = -1; // the arrow points right; mirrored about its left edge
    prevskinbtn->clicked = [this] { previousSkin(); };
    nextskinbtn = makeImageBtn(skin_layer, arrow, 1);
    nextskinbtn->clicked = [this] { nextSkin(); };
    skinokbtn = std::make_shared<Button>();
    makeTextBtn(skinokbtn, skin_layer, " OK ");
    skinokbtn->clicked = [this] { confirmSkin(); };
    // The first frame of the fade-in enables them.
    for (const auto& btn : {prevskinbtn, nextskinbtn, skinokbtn}) btn->disable();
}

// Opens the chooser with a preview snake at rest in the arena, wearing the stored skin. The
// world stands still while it is open; only the preview's tail waves.
void Logic::openSkinChooser() {
    // A chooser that is still fading out resets the world when its fade ends, which would take
    // a new preview with it and leave the game with neither menu nor snake.
    if (choosing_skin) return;
    resetGame();
    choosing_skin = true;
    if (stats_layer) stats_layer->visible = false;
    if (mscps == 0) world.setMscps(300);

    const double half = gameRadius / 2;
    snake = world.newSnake(1, half, half, storedSkin(), 0, previewBody(*this, half, half));
    // From the next redraw on the camera keeps the view 104 units left of the head.
    view_xx = half - 105;
    view_yy = half;
    setPreviewMotion(*this, *snake);

    connected = true;
    playing = true;
    hideControls();
    showGame();
    if (minimap_ii) minimap_ii->visible = false;
    if (myloc_ii) myloc_ii->visible = false;
    playSound("Click");
}

void Logic::previousSkin() { stepSkin(*this, -1); }
void Logic::nextSkin() { stepSkin(*this, 1); }

// Keeps the skin shown and brings the menu back at once: a death time far enough in the past
// starts the menu's return on the next frame, while the chooser fades out on its own.
void Logic::confirmSkin() {
    if (!choosing_skin || ending_skin) return;
    ending_skin = true;
    if (playing) {
        if (snake) saveSo("snakercv", std::to_string(snake->rcv));
        connected = false;
        playing = false;
        dead_mtm = stage.clock.now() - 5000;
    }
    if (jcfr == 1) {
        if (login_layer) {
            login_layer->alpha = 0;
            login_layer->visible = true;
        }
        prepareMenuReturn();
    }
    stopMusic();
    playSound("Click");
}

void Logic::layoutSkinChooser() {
    const double halfWidth = mww / 2.0;
    if (prevskinbtn) {
        Node& arrow = *prevskinbtn->ii;
        arrow.x = 146 - halfWidth; // the mirrored image's origin is its right edge
        arrow.y = -arrow.height() / 2;
    }
    if (nextskinbtn) {
        Node& arrow = *nextskinbtn->ii;
        arrow.x = halfWidth - 146;
        arrow.y = -arrow.height() / 2;
    }
    if (skinokbtn) {
        skinokbtn->holder->x = 0;
        skinokbtn->holder->y = 150;
    }
}

} // namespace kv
