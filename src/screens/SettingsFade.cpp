#include "screens/LayerFade.h"
#include "screens/SettingsScreen.h"

namespace kv {

// The panel is gone. It stays in the tree, fully transparent.
void SettingsScreen::closeSettingsScreen() {
    stgsa = 0;
    hiding_settings = false;
    settings_shown = false;
    if (settingsokbtn) settingsokbtn->disable();
}

// Fade-in and fade-out take 20 ticks each; the nickname box fades the other way, and leaves the
// native overlay while the panel covers the menu fully, since the overlay lies above everything.
void SettingsScreen::fadeSettings() {
    fadeLayer(stgsa, settings_shown, hiding_settings, links_.display.settings_layer.get(), links_.vfr / 20,
              {.shown = [this] { if (settingsokbtn) settingsokbtn->enable(); },
               .full = [this] { nicknameOnOverlay(false); },
               .leaving = [this] { nicknameOnOverlay(true); },
               .gone = [this] { closeSettingsScreen(); },
               .each = [this](double alpha) { nicknameAlpha(1 - alpha); }});
}

} // namespace kv
