#pragma once

#include "game/world/World.h"
#include "game/world/WorldState.h"
#include "platform/core/Clock.h"
#include "render/DisplayState.h"
#include "render/ImageState.h"
#include "screens/Buttons.h"
#include "screens/ControlsState.h"
#include "screens/StoreView.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kv {

// What the steering controls read and the calls they make.
struct ControlsLinks {
    WorldState& state; // steering point, control mode, joystick centre, the player's snake
    World& world;      // boost on and off
    const DisplayState& display;
    ImageState& images; // the boost, joystick, move-controls and minimap images
    Buttons& buttons;
    StoreView& store;
    Clock& clock;
    const double& currentTime;
    const double& vfr;
    const double& ccfr; // frames run so far, up to 8
    const bool& choosing_skin;
    const bool& single_player;
    // Named sounds ("Boost").
    std::function<void(const std::string& name)> playSound;
};

// The steering controls: the boost button, joystick, arrow fingers, double-tap boost and the
// minimap marker; and the order in which a touch reaches them and the buttons.
class Controls : public ControlsState {
public:
    // Binds the view; nothing is read until buildControls.
    explicit Controls(ControlsLinks links) : links_(std::move(links)) {}

    // The touch handlers, with positions in logical units of the top-left frame.
    void startTouch(int64_t id, double x, double y);
    void trackTouch(int64_t id, double x, double y);
    void endTouch(int64_t id, double x, double y);
    // Touches that nothing else took: the double-tap boost.
    void unhandledInputDown(double x, double y);
    void unhandledInputUp(double x, double y);
    // Reads the stored control mode and layout. Runs first among the screens.
    void buildControls();
    // The controls that fit the control mode, shown at the start of a match.
    void showForMode();
    // Cleared boost, touch and finger state at the end of a match.
    void clearTouches();
    // Boost button, joystick and minimap by the flipped setting, clear of each other and of the
    // length lines; then the move-controls button.
    void repositionControls();
    // The same after a resize, with the move-controls button at the top centre.
    void layoutControls();
    // The skin chooser hides the steering controls.
    void hideControls();
    // The minimap marker follows the player's snake, once a second.
    void moveLocationMarker();
    // Frame step: the overlay's fade against the menu, the boost button's alpha, the arrows'
    // fades and the minimap marker.
    void animateControls();
    // Just before the arrows are drawn: a player without a live snake holds no arrows, and each
    // arrow's drawn point eases toward its finger's.
    void easeArrows();

private:
    // The steering controls' share of each touch, in the order the touch handlers call them.
    bool preempt(int64_t id, double x, double y);
    bool admitTouch();
    void startSteering(int64_t id, double x, double y);
    bool moveSteering(int64_t id, double x, double y);
    bool endSteering(int64_t id);

    bool liveSnake() const;
    void setSteeringFromTouch(double x, double y);
    void setSteeringFromFinger(const Finger& f);
    void placeKnob();
    void release(Finger& f);
    Finger& newFinger();
    void startFinger(int64_t id, double x, double y);
    void toggleFlip();
    void fadeOverlay();
    void animateBoostButton();
    void removeFinger(int i);
    void animateFingers();

    ControlsLinks links_;
};

} // namespace kv
