#include "game/Logic.h"

#include "platform/core/Log.h"
#include "platform/display/Root.h"
#include "render/art/Art.h"

#include <algorithm>
#include <cctype>

namespace kv {

namespace {
std::string twoLetterLanguage(const std::string& system) {
    std::string lang = system.substr(0, 2);
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    return lang;
}
} // namespace

bool isPhone(int screenWidth, int screenHeight, double dpi) {
    if (dpi <= 0) return true;
    return std::max(screenWidth, screenHeight) / dpi < 7;
}

Logic::Logic(Stage& stageRef, bool hasAds, bool isAndroid, bool isKindle, bool finalBuild) : stage(stageRef) {
    ltm = stage.clock.now();

    lang = twoLetterLanguage(stage.language);
    buildNames();

    has_ads = hasAds;
    is_android = isAndroid;
    is_kindle = isKindle;
    final_build = finalBuild;
    is_ios = !is_android && !is_kindle;

    if (!isPhone(stage.screenWidth, stage.screenHeight, stage.dpi)) bsep = 6.5;

    sso = Store::open(stage.dataDir, "game");
    if (!sso) log::line("store game: could not be opened; settings take their defaults");

    subscriptions_.push_back(stage.touchBegin.subscribe([this](const StageTouch& t) { onTouchBegin(t); }));
    subscriptions_.push_back(stage.touchMove.subscribe([this](const StageTouch& t) { onTouchMove(t); }));
    subscriptions_.push_back(stage.touchEnd.subscribe([this](const StageTouch& t) { onTouchEnd(t); }));
    // Through the hook, so that the sound the sound system installs later is the one played.
    food.playerAte = [this] { playEat(); };
    // Screens not yet built take the stage's size when they are.
    subscriptions_.push_back(stage.resize.subscribe([this] {
        if (built_game) resize();
    }));
    // Before the nickname box's own key handler, which ends typing on the same key.
    subscriptions_.push_back(stage.keyDown.subscribe([this](std::string_view key) { onBackKey(key); }));
    buildTables();

    prepareShapes();

    Framework::Settings settings;
    settings.viewportWidth = stage.stageWidth;
    settings.viewportHeight = stage.stageHeight;
    gpu = std::make_unique<Framework>(stage, settings);

    subscriptions_.push_back(stage.activate.subscribe([this] { onStageActive(); }));
    subscriptions_.push_back(stage.deactivate.subscribe([this] { onStageDeactivate(); }));
    if (stage.keepAwake) stage.keepAwake(true);

    subscriptions_.push_back(gpu->rootCreated.subscribe([this] { rootCreated(); }));
    installArtCalls();
}

// The world and the match reach the skins and the glyph font through their replaceable calls.
void Logic::installArtCalls() {
    world.setSkin = [this](Snake& s, int skin) { skins.setSkin(s, skin); };
    world.paletteColour = [this](int colour) { return skins.colour(colour); };
    drawText = [this](const std::string& text, QuadBatch& batch, double x, double y, double size, uint32_t colour,
                      double alpha) { glyphs.drawText(text, batch, x, y, size, colour, alpha, 1); };
    drawEndText = [this](const std::string& text, double y, double size, double alpha) {
        if (final_text_batch) drawEndLine(glyphs, *final_text_batch, text, y, size, alpha);
    };
    clearEndTexts = [this] {
        if (final_text_batch) final_text_batch->reset();
    };
    showMinimap = [this] {
        if (minimap_ii) minimap_ii->visible = true;
        if (myloc_ii) myloc_ii->visible = true;
    };
    clearHud = [this] {
        if (length_batch) length_batch->reset();
        if (highscore_batch) highscore_batch->reset();
    };
}

Logic::~Logic() = default;

void Logic::rootCreated() {
    ready();
    gpu->start();
    buildLayers();
    buildArt(*this);
    world.buildLookupTables();
    buildScreens();
    settings_alert_shown = getSo("stgalertdone") != "2";
    setSo("stgalertdone", "2");
    alert_v = settings_alert_shown;
    if (alert_ii) alert_ii->visible = alert_v;
    nicknameOnOverlay(true);
    resize();
    subscriptions_.push_back(gpu->enterFrame.subscribe([this] { onFrame(); }));
    built_game = true;
    resize();
}

void Logic::onStageActive() {
    rendering_paused = false;
    gpu->start();
}

// No frames run in the background, and the system may end the game there without a word.
void Logic::onStageDeactivate() {
    cancelPresses();
    rendering_paused = true;
    gpu->stop();
    flushSo();
}

// Filled as the world, the art and the screens arrive.
void Logic::buildTables() { world.buildTables(); }
void Logic::buildNames() { leaderboard.buildNames(); }
void Logic::prepareShapes() { prepareNickname(); }
// The mode tiles are the first buttons; the menu's buttons come between them and the settings
// OK, then the skin chooser's buttons; the menu's spinner and badge lie above them all.
void Logic::buildScreens() {
    buildControls();
    buildSettings();
    buildMenu();
    buildSettingsOk();
    buildSkinChooser();
    buildMenuTop();
}

} // namespace kv
