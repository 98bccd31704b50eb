#include "game/Logic.h"

#include <memory>
#include <string>

namespace kv {

namespace {

constexpr double kUnselected = 0.3;

// A mode tile: an image button over the mode's picture, standing on its bottom edge's middle.
std::shared_ptr<Button> modeTile(Logic& g, const TextureRecord& picture, double scale, double x, ControlMode mode) {
    auto btn = g.makeImageBtn(g.settings_layer, pictureOf(picture), scale);
    auto& image = static_cast<Image&>(*btn->ii);
    image.pivotX = image.texture().width() / 2.0;
    image.pivotY = image.texture().height();
    image.x = x;
    image.y = 50;
    btn->clicked = [&g, mode] { g.chooseControlMode(mode); };
    btn->disable();
    return btn;
}

std::shared_ptr<Image> imageOf(const Button& btn) { return std::static_pointer_cast<Image>(btn.ii); }

void setTiles(Logic& g, bool enabled) { switchButtons({g.sfabtn, g.sffbtn, g.sfjbtn}, enabled); }

// The tile of the mode in force stands out; the other two are faded.
void showSelectedTile(Logic& g) {
    const struct {
        const std::shared_ptr<Image>& tile;
        ControlMode mode;
    } tiles[] = {{g.sfa_ii, ControlMode::arrows}, {g.sff_ii, ControlMode::classic}, {g.sfj_ii, ControlMode::joystick}};
    for (const auto& t : tiles)
        if (t.tile) t.tile->alpha = g.control_mode == t.mode ? 1 : kUnselected;
}

} // namespace

// The dark panel and the three mode tiles, shown with the stored mode selected. buildControls has
// read the mode already; the tiles wait disabled until the screen opens.
void Logic::buildSettings() {
    sbg_ii = std::make_shared<Image>(pictureOf(textures.sbg_t));
    if (settings_layer) settings_layer->addChild(sbg_ii);
    sfabtn = modeTile(*this, textures.sfa_t, 0.4, -180, ControlMode::arrows);
    sffbtn = modeTile(*this, textures.sff_t, 0.4, 0, ControlMode::classic);
    sfjbtn = modeTile(*this, textures.sfj_t, 0.34, 180, ControlMode::joystick);
    sfa_ii = imageOf(*sfabtn);
    sff_ii = imageOf(*sffbtn);
    sfj_ii = imageOf(*sfjbtn);
    showSelectedTile(*this);
}

// Made after the menu's buttons, so that at a touch start its region is refreshed before theirs
// and wins where they overlap.
void Logic::buildSettingsOk() {
    settingsokbtn = std::make_shared<Button>();
    makeTextBtn(settingsokbtn, settings_layer, " OK ");
    settingsokbtn->clicked = [this] { closeSettings(); };
    settingsokbtn->disable();
}

void Logic::openSettings() {
    settings_shown = true;
    setTiles(*this, true);
}

// The mode is kept at once, whether or not the player presses OK.
void Logic::chooseControlMode(ControlMode mode) {
    if (!settings_shown || hiding_settings) return;
    control_mode = mode;
    showSelectedTile(*this);
    saveSo("control_mode", std::to_string(modeNumber(mode)));
    playSound("Click");
}

// Taps on the tiles during the fade-out fall through to whatever lies below.
void Logic::closeSettings() {
    if (settings_shown && !hiding_settings) {
        hiding_settings = true;
        setTiles(*this, false);
    }
    playSound("Click");
}

// The panel reaches 320 units past every edge of the screen.
void Logic::layoutSettings() {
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
