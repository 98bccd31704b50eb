#pragma once

#include "platform/core/Signal.h"
#include "platform/stage/Stage.h"
#include "render/DisplayState.h"
#include "render/Textures.h"
#include "screens/Buttons.h"
#include "screens/MenuState.h"
#include "screens/StoreView.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

// The controller's dead_mtm while no match is ending: the player's snake lives, or the menu is back.
constexpr double kNoDeath = -1;

// What the menu and its nickname box read, and the calls they make.
struct MenuLinks {
    Stage& stage; // build settings, the URL opener, text input and the box's events
    const DisplayState& display;
    Textures& textures;
    Buttons& buttons;
    StoreView& store;
    // The controller's and the other screens' state the menu's guards read.
    const bool& playing;
    const double& dead_mtm;
    const bool& choosing_skin;
    const bool& settings_shown;
    const double& jcfr;
    const double& currentTime;
    const double& fr;
    const double& vfr;
    std::function<void()> startMatch;
    std::function<void()> openSkinChooser;
    std::function<void()> openSettings;
    // The nickname box's overlay calls as the controller has them installed.
    std::function<void(bool on)> nicknameOnOverlay;
    std::function<void(double alpha)> nicknameAlpha;
    std::function<void(const std::string& name)> playSound;
    std::function<void(const std::string& name)> logEvent;
};

// The menu: background, logo, the four buttons, the spinner and the settings badge; and the
// nickname box on the native overlay above the display.
class Menu : public MenuState {
public:
    // Binds the view; nothing is read until buildMenu.
    explicit Menu(MenuLinks links) : links_(std::move(links)) {}

    // The background, logo and the four buttons.
    void buildMenu();
    // Above the other screens' buttons: the spinner, the settings badge; then the box's overlay
    // on the display's root.
    void buildMenuTop(Sprite& root);
    // The nickname box with its focus and typing.
    void prepareNickname();
    // The box on the native overlay (true) or off it; off, its typing ends.
    void putNickOnOverlay(bool on);
    // The box's opacity.
    void setNickAlpha(double alpha);
    // The player's name for a match from what the box holds; a promotional name stores its skin.
    std::string nameRule();
    // The menu buttons' actions.
    void pressPlay();
    void pressSkin();
    void pressSettings();
    void pressPrivacy();
    // The smaller, higher logo once a match has ended.
    void placeSmallLogo();
    // The menu is back: spinner hidden, the box back (transparent), the buttons shown and enabled.
    void prepareReturn();
    // Places the nickname box and the menu's buttons for the screen's size.
    void layoutMenu();
    // The background over the whole screen, once the match's layers exist.
    void layoutMenuBackground();
    // Frame step: the badge's pulse.
    void pulseBadge();
    // The menu's zoom and fade, shared by the box; the spinner follows jcfr.
    void setMenuLook(double scale, double alpha);
    // Frame step: the spinner turns.
    void turnSpinner();
    // Frame step: a pasted text is cut, and the caret blinks.
    void trimNickname();

private:
    void fitLogo();
    std::vector<std::shared_ptr<Button>> menuButtons() const;
    bool onBox(const StageTouch& t) const;

    MenuLinks links_;
    std::vector<Connection> boxSubscriptions_;
};

} // namespace kv
