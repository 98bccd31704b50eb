#include "screens/Menu.h"

namespace kv {

// The menu's transitions: the layer and the nickname box grow or shrink together about the
// screen's centre and share the fade; the spinner swells and fades faster than both.
void Menu::setMenuLook(double scale, double alpha) {
    if (const auto& login_layer = links_.display.login_layer) {
        login_layer->scaleX = login_layer->scaleY = scale;
        login_layer->alpha = alpha;
    }
    if (connect_spinner_ii) {
        const double jcfr = links_.jcfr;
        connect_spinner_ii->scaleX = connect_spinner_ii->scaleY = 0.6 + 0.9 * jcfr * jcfr;
        connect_spinner_ii->alpha = (1 - jcfr) * (1 - jcfr);
    }
    if (const auto& box = nick.nick_input_mc) {
        box->scaleX = box->scaleY = scale / links_.display.force_game_scale;
        links_.nicknameAlpha(alpha);
    }
}

// It turns whenever the menu shows at all, whether or not it is visible.
void Menu::turnSpinner() {
    if (connect_spinner_ii) connect_spinner_ii->rotation += links_.vfr / 40;
}

} // namespace kv
