#include "game/Logic.h"

#include <algorithm>

namespace kv {

namespace {

// The panel is gone. It stays in the tree, fully transparent.
void closeSettingsScreen(Logic& g) {
    g.stgsa = 0;
    g.hiding_settings = false;
    g.settings_shown = false;
    if (g.settingsokbtn) g.settingsokbtn->disable();
}

} // namespace

// Fade-in and fade-out take 20 ticks each; the nickname box fades the other way, and leaves the
// native overlay while the panel covers the menu fully, since the overlay lies above everything.
void Logic::fadeSettings() {
    if (hiding_settings) {
        if (stgsa == 1) nicknameOnOverlay(true);
        if (stgsa != 0) stgsa -= vfr / 20;
        if (stgsa <= 0) closeSettingsScreen(*this);
    } else if (settings_shown && stgsa != 1) {
        if (stgsa == 0) {
            if (settings_layer) {
                settings_layer->alpha = 0;
                settings_layer->visible = true;
            }
            if (settingsokbtn) settingsokbtn->enable();
        }
        stgsa = std::min(1.0, stgsa + vfr / 20);
        if (stgsa == 1) nicknameOnOverlay(false);
    } else {
        return;
    }
    nicknameAlpha(1 - stgsa);
    if (settings_layer) settings_layer->alpha = stgsa;
}

} // namespace kv
