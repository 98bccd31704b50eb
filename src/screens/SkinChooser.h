#pragma once

#include "game/world/World.h"
#include "game/world/WorldState.h"
#include "platform/core/Clock.h"
#include "render/DisplayState.h"
#include "render/Glyphs.h"
#include "render/ImageState.h"
#include "render/Skins.h"
#include "render/Textures.h"
#include "screens/Buttons.h"
#include "screens/ChooserState.h"
#include "screens/StoreView.h"

#include <functional>
#include <string>

namespace kv {

// What the skin chooser reads and changes, and the calls it makes.
struct ChooserLinks {
    WorldState& state; // the preview snake and the arena
    World& world;
    Skins& skins;
    Textures& textures;
    const Glyphs& glyphs; // the skin's number above the preview
    DisplayState& display; // skin_layer, stats_layer, login_layer and the view
    const ImageState& images;
    Buttons& buttons;
    StoreView& store;
    Clock& clock;
    // The controller's mode flags, which the chooser sets as it opens and closes.
    bool& playing;
    bool& choosing_skin;
    bool& ending_skin;
    double& dead_mtm;
    bool& connected;
    const bool& single_player;
    const double& jcfr;
    const double& fr;
    const double& vfr;
    const double& bsep;
    std::function<void()> resetGame;
    std::function<void()> showGame;
    std::function<void()> hideControls;
    std::function<void()> prepareMenuReturn;
    std::function<void()> stopMusic;
    std::function<void(const std::string& name)> playSound;
};

// The skin chooser: a preview snake in a still arena with the skin's number above it, and
// previous, next and OK.
class SkinChooser : public ChooserState {
public:
    // Binds the view; nothing is read until buildSkinChooser.
    explicit SkinChooser(ChooserLinks links) : links_(std::move(links)) {}

    // Previous, next and OK, after the settings OK among the buttons.
    void buildSkinChooser();
    // The menu's skin button opens it; the menu's guards decide when.
    void openSkinChooser();
    // The buttons' actions.
    void previousSkin();
    void nextSkin();
    void confirmSkin();
    // Places the arrows, the number and OK for the screen's size.
    void layoutSkinChooser();
    // Frame stage 4: the chooser's fade.
    void fadeSkinChooser();
    // The preview's body waves and the view slides along with it.
    void wavePreview();

private:
    SnakePoints previewBody(double x, double y);
    void setPreviewMotion(Snake& s);
    void stepSkin(int by);
    void showSkinNumber();
    void setChooserButtons(bool enabled);
    void closeChooser();

    ChooserLinks links_;
};

} // namespace kv
