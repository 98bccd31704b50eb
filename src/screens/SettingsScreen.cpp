#include "screens/SettingsScreen.h"

#include "screens/Picture.h"

#include <memory>
#include <string>

namespace kv {

namespace {

constexpr double kUnselected = 0.3;
// Every tile is shown at one scale: its picture is of the same size for each mode.
constexpr double kTileScale = 0.4;

std::shared_ptr<Image> imageOf(const Button& btn) { return std::static_pointer_cast<Image>(btn.ii); }

} // namespace

// A mode tile: an image button over the mode's picture, standing on its bottom edge's middle.
std::shared_ptr<Button> SettingsScreen::modeTile(const TextureRecord& picture, double x, ControlMode mode) {
    auto btn = links_.buttons.makeImageBtn(links_.display.settings_layer, pictureOf(picture), kTileScale);
    auto& image = static_cast<Image&>(*btn->ii);
    image.pivotX = image.texture().width() / 2.0;
    image.pivotY = image.texture().height();
    image.x = x;
    image.y = 50;
    btn->clicked = [this, mode] { chooseControlMode(mode); };
    btn->disable();
    return btn;
}

void SettingsScreen::setTiles(bool enabled) { switchButtons({sfabtn, sffbtn, sfjbtn}, enabled); }

// The tile of the mode in force stands out; the other two are faded.
void SettingsScreen::showSelectedTile() {
    const struct {
        const std::shared_ptr<Image>& tile;
        ControlMode mode;
    } tiles[] = {{sfa_ii, ControlMode::arrows}, {sff_ii, ControlMode::classic}, {sfj_ii, ControlMode::joystick}};
    for (const auto& t : tiles)
        if (t.tile) t.tile->alpha = links_.control_mode == t.mode ? 1 : kUnselected;
}

// The backdrop and the three mode tiles, of one size and evenly spaced, shown with the stored
// mode selected. The controls have
// read the mode already; the tiles wait disabled until the screen opens.
void SettingsScreen::buildSettings() {
    const Textures& textures = links_.textures;
    sbg_ii = std::make_shared<Image>(pictureOf(textures.sbg_t));
    if (links_.display.settings_layer) links_.display.settings_layer->addChild(sbg_ii);
    sfabtn = modeTile(textures.sfa_t, -180, ControlMode::arrows);
    sffbtn = modeTile(textures.sff_t, 0, ControlMode::classic);
    sfjbtn = modeTile(textures.sfj_t, 180, ControlMode::joystick);
    sfa_ii = imageOf(*sfabtn);
    sff_ii = imageOf(*sffbtn);
    sfj_ii = imageOf(*sfjbtn);
    showSelectedTile();
}

// Made after the menu's buttons, so that at a touch start its region is refreshed before theirs
// and wins where they overlap.
void SettingsScreen::buildSettingsOk() {
    settingsokbtn = std::make_shared<Button>();
    links_.buttons.makeTextBtn(settingsokbtn, links_.display.settings_layer, " OK ");
    settingsokbtn->clicked = [this] { closeSettings(); };
    settingsokbtn->disable();
}

void SettingsScreen::openSettings() {
    settings_shown = true;
    setTiles(true);
}

// The mode is kept at once, whether or not the player presses OK.
void SettingsScreen::chooseControlMode(ControlMode mode) {
    if (!settings_shown || hiding_settings) return;
    links_.control_mode = mode;
    showSelectedTile();
    links_.store.saveSo("control_mode", std::to_string(modeNumber(mode)));
    links_.playSound("Click");
}

// Taps on the tiles during the fade-out fall through to whatever lies below.
void SettingsScreen::closeSettings() {
    if (settings_shown && !hiding_settings) {
        hiding_settings = true;
        setTiles(false);
    }
    links_.playSound("Click");
}

// The panel reaches 320 units past every edge of the screen.
void SettingsScreen::layoutSettings() {
    const int mww = links_.display.mww, mhh = links_.display.mhh;
    if (sbg_ii) {
        sbg_ii->x = -mww / 2.0 - 320;
        sbg_ii->y = -mhh / 2.0 - 320;
        const double w = sbg_ii->texture().width(), h = sbg_ii->texture().height();
        if (w > 0) sbg_ii->scaleX = (mww + 640) / w;
        if (h > 0) sbg_ii->scaleY = (mhh + 640) / h;
    }
    if (settingsokbtn) {
        settingsokbtn->holder->x = 0;
        settingsokbtn->holder->y = 150;
    }
}

} // namespace kv
