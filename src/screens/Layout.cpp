#include "screens/Menu.h"

#include <algorithm>

namespace kv {

namespace {

// Room kept between the logo and the settings button beside it.
constexpr double kLogoGap = 6;
// The badge's centre from the settings button's top-right corner: it sits on the corner, clear
// of the gear and of the caption below it even at the top of its pulse.
constexpr double kBadgeInset = 16;

void placeTopLeft(const std::shared_ptr<Button>& btn, double x, double y) {
    if (!btn || !btn->ii) return;
    btn->ii->x = x;
    btn->ii->y = y;
}

double widthOf(const std::shared_ptr<Button>& btn) { return btn && btn->ii ? btn->ii->width() : 0; }
double heightOf(const std::shared_ptr<Button>& btn) { return btn && btn->ii ? btn->ii->height() : 0; }

} // namespace

// The logo keeps its size where the screen is wide enough for it; on a narrower one (4:3) it
// shrinks so that it stays clear of the settings button in the top-right corner.
void Menu::fitLogo() {
    if (!logo_ii) return;
    const double width = logo_ii->texture().width();
    const double room = links_.display.mww / 2.0 - 8 - widthOf(settingsbtn) - kLogoGap;
    double scale = logo_size;
    if (width > 0) scale = std::clamp(2 * room / width, 0.0, logo_size);
    logo_ii->scaleX = logo_ii->scaleY = scale;
}

// The nickname box lives on the overlay in device pixels: scaled back to its logical size,
// centred, 20 units above the screen's centre. The menu's corners: skin bottom-left, privacy
// bottom-right, settings top-right with its badge on its corner; Play just below the centre.
// Positions are the images' top-left corners in the centre frame.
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
        alert_ii->x = halfW - 8 - kBadgeInset;
        alert_ii->y = 8 - halfH + kBadgeInset;
    }
    fitLogo();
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
