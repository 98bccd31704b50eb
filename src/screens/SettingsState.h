#pragma once

#include "platform/display/Image.h"
#include "screens/Button.h"

#include <functional>
#include <memory>

namespace kv {

// The settings screen's state under its short names; its content lies in settings_layer, which
// it fades in and out. The control mode lives with the world (WorldState).
struct SettingsState {
    bool settings_shown = false;  // open, fading in or fading out
    bool hiding_settings = false; // OK was pressed; fading out
    double stgsa = 0;             // opacity of settings_layer, 0..1
    std::shared_ptr<Image> sbg_ii, sfa_ii, sff_ii, sfj_ii;
    std::shared_ptr<Button> sfabtn, sffbtn, sfjbtn, settingsokbtn;

    // The nickname box belongs to the menu; the settings panel hides it while it covers the
    // menu. `nicknameOnOverlay` puts the box on the native overlay (true) or takes it off,
    // `nicknameAlpha` sets its opacity. Both do nothing until the menu installs them.
    std::function<void(bool on)> nicknameOnOverlay = [](bool) {};
    std::function<void(double alpha)> nicknameAlpha = [](double) {};
};

} // namespace kv
