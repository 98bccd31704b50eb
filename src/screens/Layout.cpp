#include "screens/Menu.h"

namespace kv {

namespace {

void placeTopLeft(const std::shared_ptr<Button>& btn, double x, double y) {
    if (!btn || !btn->ii) return;
    btn->ii->x = x;
    btn->ii->y = y;
}

double widthOf(const std::shared_ptr<Button>& btn) { return btn && btn->ii ? btn->ii->width() : 0; }
double heightOf(const std::shared_ptr<Button>& btn) { return btn && btn->ii ? btn->ii->height() : 0; }

} // namespace

// The nickname box lives on the overlay in device pixels: scaled back to its logical size,
// centred, 20 units above the screen's centre. The menu's corners: skin bottom-left, privacy
// bottom-right, settings top-right with its badge; Play just below the centre. Positions are the
// images' top-left corners in the centre frame.
void Menu::layoutMenu() {
    const DisplayState& d = links_.display;
    if (const auto& box = nick.nick_input_mc) {
        box->scaleX = box->scaleY = 1 / d.force_game_scale;
        box->x = d.view_w / 2.0;
        box->y = d.view_h / 2.0 - 20 / d.force_game_scale;
    }
    const double halfW = d.mww / 2.0, halfH = d.mhh / 2.0;
    placeTopLeft(skinbtn, 8 - halfW, halfH - heightOf(skinbtn) - 8);
    placeTopLeft(gamecenterbtn, halfW - widthOf(gamecenterbtn) - 8, halfH - heightOf(gamecenterbtn) - 8);
    placeTopLeft(offlinebtn, -widthOf(offlinebtn) / 2, 15);
    placeTopLeft(settingsbtn, halfW - widthOf(settingsbtn) - 8, 8 - halfH);
    if (alert_ii) {
        alert_ii->x = halfW - 27;
        alert_ii->y = 58 - halfH;
    }
}

// The menu background reaches 10 units past every edge.
void Menu::layoutMenuBackground() {
    if (!lbg_ii) return;
    const DisplayState& d = links_.display;
    lbg_ii->x = -d.mww2 - 10;
    lbg_ii->y = -d.mhh2 - 10;
    const double w = lbg_ii->texture().width(), h = lbg_ii->texture().height();
    if (w > 0) lbg_ii->scaleX = (d.mww + 20) / w;
    if (h > 0) lbg_ii->scaleY = (d.mhh + 20) / h;
}

} // namespace kv
