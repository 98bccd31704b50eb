#pragma once

#include "platform/display/Image.h"
#include "render/Textures.h"
#include "screens/Button.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace kv {

// The skin chooser's and the settings screen's state under their short names. Both screens fade
// their layer in and out; the world's preview snake and the control mode live elsewhere
// (WorldState), as do the chooser's mode flags choosing_skin and ending_skin (Logic).
struct ChooserState {
    // --- skin chooser: its controls in skin_layer
    double cska = 0; // opacity of skin_layer, 0..1
    std::shared_ptr<Button> prevskinbtn, nextskinbtn, skinokbtn;

    // --- settings screen: its content in settings_layer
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

// The picture of a texture record; empty while the art has not made it, so that a screen can be
// built (and tested) before or without its pictures.
inline TextureRegion pictureOf(const TextureRecord& record) { return record ? record->texture : TextureRegion(); }

// Enables or disables each of the buttons that exists.
inline void switchButtons(std::initializer_list<std::shared_ptr<Button>> buttons, bool enabled) {
    for (const auto& btn : buttons) {
        if (!btn) continue;
        if (enabled)
            btn->enable();
        else
            btn->disable();
    }
}

} // namespace kv
