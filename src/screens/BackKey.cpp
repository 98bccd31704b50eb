#include "game/Logic.h"

namespace kv {

// Escape on a desktop, the back key on a phone: it leaves the settings screen and the skin
// chooser as their OK buttons do, through the same action, and only while that button takes
// taps. While the nickname is being typed the key belongs to the box, which ends the typing;
// anywhere else (a match included) it does nothing.
void Logic::onBackKey(std::string_view key) {
    if (key != "Escape" && key != "AC Back") return;
    if (nick.focused()) return;
    for (const auto& ok : {settingsokbtn, skinokbtn}) {
        if (!ok || ok->disabled) continue;
        ok->clicked();
        return;
    }
}

} // namespace kv
