#pragma once

#include "game/bots/Bots.h"
#include "game/food/FoodField.h"
#include "game/world/World.h"
#include "game/world/WorldState.h"
#include "game/leaderboard/Leaderboard.h"
#include "game/leaderboard/LeaderboardState.h"
#include "platform/stage/Framework.h"
#include "render/DisplayState.h"
#include "render/Glyphs.h"
#include "render/Renderer.h"
#include "render/Skins.h"
#include "render/Textures.h"
#include "render/ImageState.h"
#include "screens/Buttons.h"
#include "screens/Controls.h"
#include "screens/Menu.h"
#include "screens/SettingsScreen.h"
#include "screens/SkinChooser.h"
#include "screens/StoreNumbers.h"
#include "screens/StoreView.h"
#include "platform/core/Signal.h"
#include "platform/stage/Stage.h"
#include "platform/store/Store.h"

#include <functional>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kv {


// sso_lsmtm while no deferred write waits for the disk.
constexpr double kNothingPending = -1;
// sso_retrymtm before any flush has failed.
constexpr double kNoRetry = -1;

// The game controller: owns the world, the frame loop, the screens, the textures and the store
// "game". The screens and controls are parts of their own, each with its narrow view of the rest,
// wired here. The state records are members under plain names (state, board, display, images),
// declared first: the parts are bound to them when they are made.
class Logic : public StoreView {
public:
    // --- the state records; first, as the parts below are bound to them when they are made, and
    // they are taken down after every part
    WorldState state;
    LeaderboardState board;
    DisplayState display;
    ImageState images;

    // Reads the build flags and the store, subscribes to the stage and makes the GPU display.
    Logic(Stage& stage, bool has_ads, bool is_android, bool is_kindle, bool final_build);
    ~Logic();
    Logic(const Logic&) = delete;
    Logic& operator=(const Logic&) = delete;

    // --- frame clock; first, as the screens below bind its ticks when they are made
    double currentTime = 0;
    double ltm = 0;
    double vfr = 0;
    double fr = 0, lfr = 0;
    int vfrb = 0;
    double fr2 = 0, lfr2 = 0;
    int vfrb2 = 0;

    // --- the screens and controls. Declared before the other parts and the display, so that they
    // are taken down after the display that holds their nodes.
    Buttons buttons;
    Controls controls;
    SettingsScreen settings;
    SkinChooser chooser;
    Menu menu;

    // --- start-up and modes (Logic.cpp, Match.cpp)
    // The display root exists: layers, art, tables and screens are built, the frames start.
    void rootCreated();
    // Back from the background: frames run again.
    void onStageActive();
    // Into the background: presses end, frames stop and the store is flushed.
    void onStageDeactivate();
    // The minimap shows, the menu's zoom-out starts and the music plays.
    void showGame();
    // A match from the menu; refused while one (or the skin preview) runs or the menu returns.
    void startMatch();
    // The player's snake has died: the result lines, the best length and the menu's return.
    void endSinglePlayer();
    // Empties the world, its batches, the leaderboard and the HUD, and clears the controls.
    void resetGame();

    // --- layers and the screen's size, made by the renderer (Logic.cpp)
    // Every layer, once, in drawing order, on the display root fitted to the stage.
    void buildLayers();
    // The view box and the root's scale from the stage's size; the nickname box follows the scale.
    void fitStage();
    // The logical screen size from the view box.
    void layoutScreen();

    // --- the frame (Frame.cpp, FrameClock.cpp)
    // One displayed frame: the clock, the screens' steps, the world and the redraw.
    void onFrame();
    // One displayed frame of the world: camera, snakes, the arena's border.
    void redraw();
    // The frame's ticks from the injected clock.
    void advanceClock();

    // --- store "game" (GameStore.cpp)
    // The stored text of `key`; empty, false and zero values read as "".
    std::string getSo(const std::string& key) override;
    // The stored skin ("snakercv") when it is a whole number in canonical form, else skin 39.
    int storedSkin() override;
    // A write that may wait: it reaches the disk with the next flush that is due.
    void setSo(const std::string& key, const std::string& value);
    // A value the player set on purpose: the next frame flushes it.
    void saveSo(const std::string& key, const std::string& value) override;
    // True when a deferred write is pending and its flush (or its retry) is due at `now`.
    bool soFlushDue(double now) const;
    // Frame step: the pending writes reach the disk when due.
    void flushSoIfDue();
    // Called on every turn of the loop, so that the store is kept while paused too (when onFrame
    // does not run).
    void flushSoWhilePaused();
    // One try now for whatever is pending: on going to the background and at quit.
    void flushSo();

    // --- outward hooks; each does nothing until the application root installs one
    // The display root exists; called before anything is built on it (the loading screen goes).
    std::function<void()> ready = [] {};
    // Each frame that runs while not paused, for the application's own steps.
    std::function<void()> external_oef = [] {};
    // Once as the menu returns after a match: the place for an ad or a rating offer.
    std::function<void()> showAd = [] {};
    // The match's result, as the menu returns.
    std::function<void(bool offline, double score)> reportScore = [](bool, double) {};
    // Failures that matter for support (the settings store could not be written).
    std::function<void(const std::string& message)> reportError = [](const std::string&) {};

    // --- outward calls of the match; each does nothing until its area installs one
    // The nickname box's name rule: the player's name for this match. It may store the
    // promotional skin under "snakercv", which is read right after it.
    std::function<std::string()> takeNickname = [] { return std::string(); };
    // Steering controls that fit the control mode; cleared boost, touch and finger state.
    std::function<void()> showControls = [] {};
    std::function<void()> clearControls = [] {};
    // The minimap and its marker appear with the world.
    std::function<void()> showMinimap = [] {};
    // The music of a match or of the skin preview, and its end.
    std::function<void()> startMusic = [] {};
    std::function<void()> stopMusic = [] {};
    // A full-screen ad at a named place of the game ("interlevel").
    std::function<void(const std::string& location)> showFullscreenAd = [](const std::string&) {};
    // A named event for the analytics.
    std::function<void(const std::string& name)> logEvent = [](const std::string&) {};
    // A new best length for the cloud player record.
    std::function<void(double score)> saveBestScore = [](double) {};
    // Menu look at a match end: the smaller, higher logo; then, with the texts drawn, the spinner
    // hidden, the nickname box back (transparent) and the menu buttons shown and enabled.
    std::function<void()> shrinkLogo = [] {};
    std::function<void()> prepareMenuReturn = [] {};
    // The end-of-match lines: white, centred at x = 0 of the menu layer, y the line's top.
    std::function<void()> clearEndTexts = [] {};
    std::function<void(const std::string& text, double y, double size, double alpha)> drawEndText =
        [](const std::string&, double, double, double) {};
    // The length and rank lines are emptied with the world.
    std::function<void()> clearHud = [] {};

    // --- match state
    std::string my_nick;
    std::string final_text_line1, final_text_line2;

    // --- sound: food eaten by the player's snake; silent until the sound system installs it
    std::function<void()> playEat = [] {};

    // --- build flags
    bool final_build = true;
    bool is_android = true;
    bool is_kindle = false;
    bool has_ads = true;
    bool is_ios = false;

    // --- controller state
    std::string lang;
    bool playing = false;
    bool single_player = false;
    bool choosing_skin = false;
    bool ending_skin = false;
    double dead_mtm = kNoDeath; // when the player's snake died
    bool want_ad = false;
    double jcfr = 0;
    bool rendering_paused = false;
    double ccfr = 0;
    double final_score = 0;
    bool built_game = false;

    // --- periodic steps: the time each last ran
    double lcfsbtm = 0;
    double lfhsutm = 0;
    double lspfmtm = 0;

    // --- world constants set at construction
    double bsep = 8.5;

    // --- store "game"
    std::unique_ptr<Store> sso;
    // When the oldest pending deferred write was made.
    double sso_lsmtm = kNothingPending;
    // Set while the last deferred flush failed, so that a run of failures is logged once.
    bool sso_failed = false;
    // A pending write the player made on purpose.
    bool sso_chosen = false;
    // After a failure: when to try again, and the wait after the next failure.
    double sso_retrymtm = kNoRetry;
    double sso_backoff = 1000;

    // --- display
    std::unique_ptr<Framework> gpu;
    bool settings_alert_shown = false;

    Stage& stage;

    // --- textures, skins and the glyph font, made once the display root exists
    Textures textures;
    Skins skins;
    Glyphs glyphs;

    // --- the world's operations over the state above
    World world{state, WorldLinks{currentTime, vfr, vfrb, vfrb2, single_player, choosing_skin, bsep}, stage.random};
    Leaderboard leaderboard{board, world, state.wumsts, stage.random};
    FoodField food{state, world,
                   FoodLinks{vfr, display.fpx1, display.fpy1, display.fpx2, display.fpy2, display.moving_food_batch,
                             display.food_layer},
                   stage.random};
    Bots bots{state, world,
              BotLinks{currentTime, board.fake_names, display.spx1, display.spy1, display.spx2, display.spy2},
              stage.random};
    Renderer renderer{state, display, images, world,
                      RendererLinks{choosing_skin, fr, textures, glyphs, skins, lang, controls, board}, stage.random};
    // The player's snake steers itself by the computer snakes' rules (for watching and benchmarks).
    bool autopilot = false;

private:
    // Escape and the back key: the open screen's OK.
    void onBackKey(std::string_view key);

    // Frame stages whose areas are built elsewhere.
    void fadeScreens();
    void fadeMenuOut();
    void returnToMenu();
    void fadeName();
    void stepWorld();
    void everyHundredMs();
    void animateFood();
    bool periodDue(double& lastRun, double period);

    // Steps of construction and of display-root completion.
    void buildTables();
    void installArtCalls();
    void buildArt();
    void buildNames();
    void prepareShapes();
    void buildScreens();
    void placeOverlayText();

public:
    // The layout pass: run twice at start-up, the second time once the game is built, and at
    // every change of the stage's size.
    void resize();
    // Named sounds ("Boost", "Click"); silent until the sound system installs it.
    std::function<void(const std::string& name)> playSound = [](const std::string&) {};

    // Declared last, so that the subscriptions end first when this object is destroyed.
    std::vector<Connection> subscriptions_;
};

// True for a device whose longer screen side is under 7 inches.
bool isPhone(int screenWidth, int screenHeight, double dpi);

} // namespace kv
