#include "game/Logic.h"

namespace kv {

// The menu's transitions: the layer and the nickname box grow or shrink together about the
// screen's centre and share the fade; the spinner swells and fades faster than both.
void Logic::setMenuLook(double scale, double alpha) {
    if (login_layer) {
        login_layer->scaleX = login_layer->scaleY = scale;
        login_layer->alpha = alpha;
    }
    if (connect_spinner_ii) {
        connect_spinner_ii->scaleX = connect_spinner_ii->scaleY = 0.6 + 0.9 * jcfr * jcfr;
        connect_spinner_ii->alpha = (1 - jcfr) * (1 - jcfr);
    }
    if (const auto& box = nick.nick_input_mc) {
        box->scaleX = box->scaleY = scale / force_game_scale;
        nicknameAlpha(alpha);
    }
}

// It turns whenever the menu shows at all, whether or not it is visible.
void Logic::turnSpinner() {
    if (connect_spinner_ii) connect_spinner_ii->rotation += vfr / 40;
}

} // namespace kv
