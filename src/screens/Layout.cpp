#include "game/Logic.h"

namespace kv {

namespace {

void placeTopLeft(const std::shared_ptr<Button>& btn, double x, double y) {
    if (!btn || !btn->ii) return;
    btn->ii->x = x;
    btn->ii->y = y;
}

double widthOf(const std::shared_ptr<Button>& btn) { return btn && btn->ii ? btn->ii->width() : 0; }
double heightOf(const std::shared_ptr<Button>& btn) { return btn && btn->ii ? btn->ii->height() : 0; }

// The nickname box lives on the overlay in device pixels: scaled back to its logical size,
// centred, 20 units above the screen's centre.
void placeNickname(Logic& g) {
    const auto& box = g.nick.nick_input_mc;
    if (!box) return;
    box->scaleX = box->scaleY = 1 / g.force_game_scale;
    box->x = g.view_w / 2.0;
    box->y = g.view_h / 2.0 - 20 / g.force_game_scale;
}

// The menu's corners: skin bottom-left, privacy bottom-right, settings top-right with its badge;
// Play just below the centre. Positions are the images' top-left corners in the centre frame.
void placeMenu(Logic& g) {
    const double halfW = g.mww / 2.0, halfH = g.mhh / 2.0;
    placeTopLeft(g.skinbtn, 8 - halfW, halfH - heightOf(g.skinbtn) - 8);
    placeTopLeft(g.gamecenterbtn, halfW - widthOf(g.gamecenterbtn) - 8, halfH - heightOf(g.gamecenterbtn) - 8);
    placeTopLeft(g.offlinebtn, -widthOf(g.offlinebtn) / 2, 15);
    placeTopLeft(g.settingsbtn, halfW - widthOf(g.settingsbtn) - 8, 8 - halfH);
    if (g.alert_ii) {
        g.alert_ii->x = halfW - 27;
        g.alert_ii->y = 58 - halfH;
    }
}

// The in-game overlay's text: the leaderboard in a 183-unit column at the top-right, the length
// lines at the bottom-left corner.
void placeOverlayText(Logic& g) {
    if (g.highscore_batch) {
        g.highscore_batch->x = g.mww2 - 183;
        g.highscore_batch->y = -g.mhh2;
    }
    if (g.length_batch) {
        g.length_batch->x = -g.mww2;
        g.length_batch->y = g.mhh2;
    }
}

// The menu background reaches 10 units past every edge.
void placeMenuBackground(Logic& g) {
    if (!g.lbg_ii) return;
    g.lbg_ii->x = -g.mww2 - 10;
    g.lbg_ii->y = -g.mhh2 - 10;
    const double w = g.lbg_ii->texture().width(), h = g.lbg_ii->texture().height();
    if (w > 0) g.lbg_ii->scaleX = (g.mww + 20) / w;
    if (h > 0) g.lbg_ii->scaleY = (g.mhh + 20) / h;
}

} // namespace

// Runs twice at start-up (the second time with the match's layers in place) and again at every
// change of the stage's size, menu and match alike: a desktop window can be resized at any time.
void Logic::resize() {
    layoutScreen();
    placeNickname(*this);
    placeMenu(*this);
    layoutSettings();
    layoutSkinChooser();
    if (!built_game) return;
    rebuildBackground();
    grsz();
    placeOverlayText(*this);
    layoutControls();
    placeMenuBackground(*this);
}

} // namespace kv
