#pragma once

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "screens/Button.h"
#include "screens/NicknameBox.h"

#include <memory>

namespace kv {

// The menu's state under its short names. Its nodes live in login_layer; the nickname box lives
// on the overlay above the whole GPU display.
struct MenuState {
    std::shared_ptr<Image> lbg_ii, logo_ii, connect_spinner_ii, alert_ii;
    std::shared_ptr<Button> offlinebtn, gamecenterbtn, skinbtn, settingsbtn;
    bool alert_v = false; // the settings badge is showing
    double logo_size = 0.65; // the logo's scale on a screen wide enough for it

    // The overlay where platforms put native text fields: a container above every layer, in
    // device pixels. The nickname box is its only content, and only while the menu can show.
    std::shared_ptr<Sprite> nick_overlay;
    NicknameBox nick;
};

} // namespace kv
