#pragma once

#include "game/world/WorldState.h"
#include "render/DisplayState.h"
#include "render/Textures.h"
#include "screens/Buttons.h"
#include "screens/SettingsState.h"
#include "screens/StoreView.h"

#include <functional>
#include <string>

namespace kv {

// What the settings screen reads and the calls it makes.
struct SettingsScreenLinks {
    const DisplayState& display; // settings_layer and the screen's size
    Textures& textures;
    Buttons& buttons;
    StoreView& store;
    ControlMode& control_mode;
    const double& vfr;
    std::function<void(const std::string& name)> playSound;
};

// The settings screen: a dark backdrop with the three control-mode tiles and OK.
class SettingsScreen : public SettingsState {
public:
    // Binds the view; nothing is read until buildSettings.
    explicit SettingsScreen(SettingsScreenLinks links) : links_(std::move(links)) {}

    // The panel and mode tiles come first among the screens; OK follows the menu's buttons.
    void buildSettings();
    void buildSettingsOk();
    // The menu's settings button opens it; the menu's guards decide when.
    void openSettings();
    // The tiles' action: the mode is kept at once.
    void chooseControlMode(ControlMode mode);
    // OK's action: the panel fades out.
    void closeSettings();
    // Places the panel and OK for the screen's size.
    void layoutSettings();
    // Frame stage 4: the panel's fade.
    void fadeSettings();

private:
    std::shared_ptr<Button> modeTile(const TextureRecord& picture, double x, ControlMode mode);
    void setTiles(bool enabled);
    void showSelectedTile();
    void closeSettingsScreen();

    SettingsScreenLinks links_;
};

} // namespace kv
