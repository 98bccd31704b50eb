#include "screens/SkinChooser.h"

#include "screens/Picture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace kv {

namespace {
constexpr int kPreviewPoints = 22;
constexpr double kPointGap = 10;
// The skin's number, centred above the preview's wave.
constexpr double kNumberTop = -112, kNumberSize = 30;
} // namespace

// A short straight body from the tail to just behind the head, all of it at rest.
SnakePoints SkinChooser::previewBody(double x, double y) {
    SnakePoints points;
    points.reserve(kPreviewPoints);
    for (int k = kPreviewPoints; k >= 1; --k)
        points.push_back(links_.world.takePoint(x - kPointGap * k, y, kPointGap, 0));
    return points;
}

// The preview keeps the size and speed of a new snake whatever its point count; it is shown at
// once, without the fade-in of a birth.
void SkinChooser::setPreviewMotion(Snake& s) {
    const WorldState& w = links_.state;
    s.wang = s.ang;
    s.sp = 4.8;
    s.spang = std::min(1.0, s.sp / w.spangdv);
    s.sc = 1;
    s.sc13 = 1;
    s.scang = 1;
    s.lsz = 29;
    s.normal_speed = s.ssp = w.normalSpeed1 + w.normalSpeed2 * s.sc;
    s.fsp = s.ssp + 0.1;
    s.wsep = std::max(links_.bsep * s.sc, 4.5 / w.gsc);
    s.sep = s.wsep;
    links_.world.snl(s);
    s.alive_amt = 1;
}

void SkinChooser::stepSkin(int by) {
    if (!links_.choosing_skin) return;
    const WorldState& w = links_.state;
    if (links_.playing && w.snake) {
        int skin = w.snake->rcv + by;
        if (skin < 0)
            skin = w.max_skin_cv;
        else if (skin > w.max_skin_cv)
            skin = 0;
        links_.skins.setSkin(*w.snake, skin);
        showSkinNumber();
    }
    links_.playSound("Click");
}

// Counted from 1 for the player: skin 0 shows as "1 / 44".
void SkinChooser::showSkinNumber() {
    if (!skin_number_batch) return;
    skin_number_batch->reset();
    const WorldState& w = links_.state;
    if (!w.snake || !links_.glyphs.ready()) return;
    const std::string text = std::to_string(w.snake->rcv + 1) + " / " + std::to_string(w.max_skin_cv + 1);
    links_.glyphs.drawText(text, *skin_number_batch, 0, 0, kNumberSize, 0xFFFFFF, 1, 1);
}

void SkinChooser::buildSkinChooser() {
    const TextureRegion arrow = pictureOf(links_.textures.next_t);
    const auto& layer = links_.display.skin_layer;
    prevskinbtn = links_.buttons.makeImageBtn(layer, arrow, 1);
    prevskinbtn->ii->scaleX = -1; // the arrow points right; mirrored about its left edge
    prevskinbtn->clicked = [this] { previousSkin(); };
    nextskinbtn = links_.buttons.makeImageBtn(layer, arrow, 1);
    nextskinbtn->clicked = [this] { nextSkin(); };
    skinokbtn = std::make_shared<Button>();
    links_.buttons.makeTextBtn(skinokbtn, layer, " OK ");
    skinokbtn->clicked = [this] { confirmSkin(); };
    skin_number_batch = std::make_shared<QuadBatch>();
    if (layer) layer->addChild(skin_number_batch);
    // The first frame of the fade-in enables them.
    for (const auto& btn : {prevskinbtn, nextskinbtn, skinokbtn}) btn->disable();
}

// Opens the chooser with a preview snake at rest in the arena, wearing the stored skin. The
// world stands still while it is open; only the preview's tail waves.
void SkinChooser::openSkinChooser() {
    // A chooser that is still fading out resets the world when its fade ends, which would take
    // a new preview with it and leave the game with neither menu nor snake.
    if (links_.choosing_skin) return;
    links_.resetGame();
    links_.choosing_skin = true;
    WorldState& w = links_.state;
    DisplayState& d = links_.display;
    if (d.stats_layer) d.stats_layer->visible = false;
    if (w.mscps == 0) links_.world.setMscps(300);

    const double half = w.gameRadius / 2;
    w.snake = links_.world.newSnake(1, half, half, links_.store.storedSkin(), 0, previewBody(half, half));
    // From the next redraw on the camera keeps the view 104 units left of the head.
    d.view_xx = half - 105;
    d.view_yy = half;
    setPreviewMotion(*w.snake);
    showSkinNumber();

    links_.connected = true;
    links_.playing = true;
    links_.hideControls();
    links_.showGame();
    if (links_.images.minimap_ii) links_.images.minimap_ii->visible = false;
    if (links_.images.myloc_ii) links_.images.myloc_ii->visible = false;
    links_.playSound("Click");
}

void SkinChooser::previousSkin() { stepSkin(-1); }
void SkinChooser::nextSkin() { stepSkin(1); }

// Keeps the skin shown and brings the menu back at once: a death time far enough in the past
// starts the menu's return on the next frame, while the chooser fades out on its own.
void SkinChooser::confirmSkin() {
    if (!links_.choosing_skin || links_.ending_skin) return;
    links_.ending_skin = true;
    if (links_.playing) {
        if (links_.state.snake) links_.store.saveSo("snakercv", std::to_string(links_.state.snake->rcv));
        links_.connected = false;
        links_.playing = false;
        links_.dead_mtm = links_.clock.now() - 5000;
    }
    if (links_.jcfr == 1) {
        if (const auto& login = links_.display.login_layer) {
            login->alpha = 0;
            login->visible = true;
        }
        links_.prepareMenuReturn();
    }
    links_.stopMusic();
    links_.playSound("Click");
}

void SkinChooser::layoutSkinChooser() {
    const double halfWidth = links_.display.mww / 2.0;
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
    if (skin_number_batch) skin_number_batch->y = kNumberTop;
}

} // namespace kv
