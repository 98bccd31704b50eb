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
#include "render/Skins.h"
#include "render/Textures.h"
#include "render/ImageState.h"
#include "screens/ControlsState.h"
#include "screens/ChooserState.h"
#include "screens/MenuState.h"
#include "platform/core/Signal.h"
#include "platform/stage/Stage.h"
#include "platform/store/Store.h"

#include <functional>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kv {


// The game controller: owns the world, the frame loop, the screens, the textures and the store
// "game". Its operations live in the files of their area; this header keeps its state under the
// short field names the rest of the game uses.
class Logic : public WorldState, public LeaderboardState, public DisplayState, public ImageState,
              public ControlsState, public ChooserState, public MenuState {
public:
    Logic(Stage& stage, bool has_ads, bool is_android, bool is_kindle, bool final_build);
    ~Logic();
    Logic(const Logic&) = delete;
    Logic& operator=(const Logic&) = delete;

    // --- start-up and modes (Logic.cpp, Match.cpp)
    void rootCreated();
    void onStageActive();
    void onStageDeactivate();
    void showGame();
    void startMatch();
    void endSinglePlayer();
    void resetGame();

    // --- layers and camera (render/Layers.cpp, render/Camera.cpp)
    std::shared_ptr<Sprite> newSprite();
    void buildLayers();
    void grsz();
    void fitStage();
    void layoutScreen();
    void rebuildBackground();
    void cameraStep();

    // --- drawing (render/Redraw.cpp, SnakeBody.cpp, Antenna.cpp)
    void redraw();
    // Lays the body image positions of one snake into `segments` (sgp of them), then draws it.
    void layBodySegments(const Snake& s);
    void drawBody(Snake& s);
    void drawSnakes();
    void drawBorder();
    // Centred text into a batch; the glyph font installs it.
    std::function<void(const std::string& text, QuadBatch& batch, double x, double y, double size, uint32_t colour,
                       double alpha)>
        drawText;

    // --- the frame (Frame.cpp, FrameClock.cpp)
    void onFrame();
    void advanceClock();

    // --- store "game" (GameStore.cpp)
    std::string getSo(const std::string& key);
    // The stored skin ("snakercv") when it is a whole number in canonical form, else skin 39.
    int storedSkin();
    // A write that may wait: it reaches the disk with the next flush that is due.
    void setSo(const std::string& key, const std::string& value);
    // A value the player set on purpose: the next frame flushes it.
    void saveSo(const std::string& key, const std::string& value);
    bool soFlushDue(double now) const;
    void flushSoIfDue();
    // Called on every turn of the loop, so that the store is kept while paused too (when onFrame
    // does not run).
    void flushSoWhilePaused();
    // One try now for whatever is pending: on going to the background and at quit.
    void flushSo();

    // --- outward hooks; each does nothing until the application root installs one
    std::function<void()> ready = [] {};
    std::function<void()> external_oef = [] {};
    std::function<void()> showAd = [] {};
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
    std::function<void()> startMusic = [] {};
    std::function<void()> stopMusic = [] {};
    std::function<void(const std::string& location)> showFullscreenAd = [](const std::string&) {};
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
    double dead_mtm = -1;
    bool want_ad = false;
    double jcfr = 0;
    bool rendering_paused = false;
    double ccfr = 0;
    double final_score = 0;
    bool built_game = false;

    // --- frame clock
    double currentTime = 0;
    double ltm = 0;
    double vfr = 0;
    double fr = 0, lfr = 0;
    int vfrb = 0;
    double fr2 = 0, lfr2 = 0;
    int vfrb2 = 0;

    // --- periodic steps: the time each last ran
    double lcfsbtm = 0;
    double lfhsutm = 0;
    double lspfmtm = 0;

    // --- world constants set at construction
    double bsep = 8.5;

    // --- store "game"
    std::unique_ptr<Store> sso;
    double sso_lsmtm = -1;
    // Set while the last deferred flush failed, so that a run of failures is logged once.
    bool sso_failed = false;
    // A pending write the player made on purpose.
    bool sso_chosen = false;
    // After a failure: when to try again, and the wait after the next failure.
    double sso_retrymtm = -1;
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
    World world{*this, WorldLinks{currentTime, vfr, vfrb, vfrb2, single_player, choosing_skin, bsep}, stage.random};
    Leaderboard leaderboard{*this, world, wumsts, stage.random};
    FoodField food{*this, world, FoodLinks{vfr, fpx1, fpy1, fpx2, fpy2, moving_food_batch, food_layer}, stage.random};
    Bots bots{*this, world, BotLinks{currentTime, fake_names, spx1, spy1, spx2, spy2}, stage.random};
    // The player's snake steers itself by the computer snakes' rules (for watching and benchmarks).
    bool autopilot = false;

private:
    // Touch handlers of the stage: ignored until the eighth frame has run.
    void onTouchBegin(const StageTouch& touch);
    void onTouchMove(const StageTouch& touch);
    void onTouchEnd(const StageTouch& touch);
    // Escape and the back key (src/screens/BackKey.cpp).
    void onBackKey(std::string_view key);

    // Frame stages whose areas are built elsewhere.
    void animateControls();
    void fadeScreens();
    void wavePreview();
    void shadePressedButtons();
    void trimNickname();
    void fadeMenuOut();
    void turnSpinner();
    void returnToMenu();
    void fadeName();
    void stepWorld();
    void everyHundredMs();
    void animateFood();
    void setMenuLook(double scale, double alpha);
    bool periodDue(double& lastRun, double period);
    void zoomStep();
    void drawName(const Snake& s);
    void drawHud();
    void drawArrows();
    void drawArrow(Finger& f);
    bool inBodyBox(double x, double y) const;
    Segment& nextSegment();
    void addSegment(double x, double y, Turn turn);
    void spaceStep(double ax, double ay, double sx, double sy, double d, double sep, double& travelled);
    bool endsHere(const Snake& s, int i, double ax, double ay, double travelled, double offLength) const;
    double segmentScale(const Snake& s, int j) const;
    static constexpr int kShadowGroup = 3; // neighbouring shadows drawn as one ring
    void drawShadow(const Snake& s, int j, const std::array<double, kShadowGroup>& alphas);
    TexelRect shadowHole(const Snake& s, int j, const Image& ring) const;
    TexelRect coverInRing(const Snake& s, int j, const Image& ring) const;
    void bodyImageScale(const Snake& s, int j, double& sx, double& sy) const;
    void drawBodyImage(const Snake& s, int j, double alpha);
    TexelRect bodyHole(const Snake& s, int j, const Image& image, double sx, double sy) const;
    Image* colourImage(const std::vector<std::shared_ptr<Image>>& images, int colour) const;
    void drawGlows(const Snake& s, int g, double alpha, double boost);
    void drawHeadParts(const Snake& s, double alpha);
    void drawAntenna(Snake& s, int segmentCount, double alpha);
    void springNodes(Snake& s, double link);
    void drawAntennaLinks(const Snake& s, double alpha);
    void drawBulb(Snake& s, double alpha);

    // Steps of construction and of display-root completion.
    void buildTables();
    void installArtCalls();
    void buildNames();
    void prepareShapes();
    void buildScreens();

    // --- buttons, touch dispatch and steering controls (src/screens/)
public:
    // Links a button record that a screen has made (ii set and added to its layer).
    void makeBtn(const std::shared_ptr<Button>& btn);
    // A button over a new image of `picture`, scaled, added to `layer` at its origin.
    std::shared_ptr<Button> makeImageBtn(const std::shared_ptr<Sprite>& layer, const TextureRegion& picture,
                                         double scale);
    // A pill with a centred label, added to `layer`; screens place it by moving btn->holder.
    void makeTextBtn(const std::shared_ptr<Button>& btn, const std::shared_ptr<Sprite>& layer,
                     const std::string& text, const TextButtonStyle& style = {});
    void setTouchRegion(Button& btn, const Rect& r);
    void clearTouchRegion(const Button& btn);
    // The touch handlers, with positions in logical units of the top-left frame.
    void startTouch(int64_t id, double x, double y);
    void trackTouch(int64_t id, double x, double y);
    void endTouch(int64_t id, double x, double y);
    // Focus loss: every press in progress ends without its action.
    void cancelPresses();
    // Touches that nothing else took: the double-tap boost.
    void unhandledInputDown(double x, double y);
    void unhandledInputUp(double x, double y);
    // Reads the stored control mode and layout and installs showControls and clearControls.
    // Runs first among the screens.
    void buildControls();
    // Boost button, joystick and minimap by the flipped setting; then the move-controls button.
    void repositionControls();
    void layoutControls();
    // The skin chooser hides the steering controls.
    void hideControls();
    // The minimap marker follows the player's snake, once a second.
    void moveLocationMarker();
    // Named sounds ("Boost", "Click"); silent until the sound system installs it.
    std::function<void(const std::string& name)> playSound = [](const std::string&) {};

    // --- skin chooser and settings screen (src/screens/SkinChooser*.cpp, SettingsScreen*.cpp)
    // The menu's skin and settings buttons open them; the menu's guards decide when.
    void openSkinChooser();
    void openSettings();
    // The settings background and mode tiles come first among the screens; their OK follows the
    // menu's buttons, then the chooser's previous, next and OK.
    void buildSettings();
    void buildSettingsOk();
    void buildSkinChooser();
    void layoutSkinChooser();
    void layoutSettings();
    // The buttons' actions.
    void previousSkin();
    void nextSkin();
    void confirmSkin();
    void chooseControlMode(ControlMode mode);
    void closeSettings();
    // Frame stage 4: each screen's fade.
    void fadeSkinChooser();
    void fadeSettings();

    // --- layout, menu and nickname box (src/screens/Layout.cpp, Menu*.cpp, Nickname*.cpp)
    // The layout pass: run twice at start-up, the second time once the game is built, and at
    // every change of the stage's size.
    void resize();
    // The background, logo and the four buttons; later, above the other screens' buttons, the
    // spinner and the settings badge.
    void buildMenu();
    void buildMenuTop();
    // The nickname box with its focus and typing; installs the name rule (takeNickname) and the
    // box's overlay calls.
    void prepareNickname();
    // The menu buttons' actions.
    void pressPlay();
    void pressSkin();
    void pressSettings();
    void pressPrivacy();
    // Frame stage 3: the badge's pulse.
    void pulseBadge();

    // Declared last, so that the subscriptions end first when this object is destroyed.
    std::vector<Connection> subscriptions_;
};

// True when the text is the canonical decimal form of its own value ("2", "2.5"; not "02", "2.0",
// " 2" or ""), and then gives that value.
bool canonicalNumber(const std::string& text, double& value);
// A number as the player and the stores read it: whole numbers in plain digits, others in
// fixed-point decimals; never in exponent form.
std::string decimalText(double value);

// True for a device whose longer screen side is under 7 inches.
bool isPhone(int screenWidth, int screenHeight, double dpi);

} // namespace kv
