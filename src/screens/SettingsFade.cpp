#include "game/Logic.h"
#include "screens/LayerFade.h"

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
    fadeLayer(stgsa, settings_shown, hiding_settings, settings_layer.get(), vfr / 20,
              {.shown = [this] { if (settingsokbtn) settingsokbtn->enable(); },
               .full = [this] { nicknameOnOverlay(false); },
               .leaving = [this] { nicknameOnOverlay(true); },
               .gone = [this] { closeSettingsScreen(*this); },
               .each = [this](double alpha) { nicknameAlpha(1 - alpha); }});
}

} // namespace kv
