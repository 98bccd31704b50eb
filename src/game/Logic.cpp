#include "game/Logic.h"

#include "platform/core/Log.h"
#include "platform/display/Root.h"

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

// The parts' views: references to the fields they read, bound before those are made (nothing
// reads them yet), and hooks that reach the controller's calls as they are installed later.
Logic::Logic(Stage& stageRef, bool hasAds, bool isAndroid, bool isKindle, bool finalBuild)
    : buttons(vfr),
      controls(ControlsLinks{state, world, display, images, buttons, *this, stageRef.clock, currentTime, vfr, ccfr,
                             choosing_skin, single_player, [this](const std::string& name) { playSound(name); }}),
      settings(SettingsScreenLinks{display, textures, buttons, *this, state.control_mode, vfr,
                                   [this](const std::string& name) { playSound(name); }}),
      chooser(ChooserLinks{state,
                           world,
                           skins,
                           textures,
                           glyphs,
                           display,
                           images,
                           buttons,
                           *this,
                           stageRef.clock,
                           playing,
                           choosing_skin,
                           ending_skin,
                           dead_mtm,
                           controls.connected,
                           single_player,
                           jcfr,
                           fr,
                           vfr,
                           bsep,
                           [this] { resetGame(); },
                           [this] { showGame(); },
                           [this] { controls.hideControls(); },
                           [this] { prepareMenuReturn(); },
                           [this] { stopMusic(); },
                           [this](const std::string& name) { playSound(name); }}),
      menu(MenuLinks{stageRef,
                     display,
                     textures,
                     buttons,
                     *this,
                     playing,
                     dead_mtm,
                     choosing_skin,
                     settings.settings_shown,
                     jcfr,
                     currentTime,
                     fr,
                     vfr,
                     [this] { startMatch(); },
                     [this] { chooser.openSkinChooser(); },
                     [this] { settings.openSettings(); },
                     [this](bool on) { settings.nicknameOnOverlay(on); },
                     [this](double alpha) { settings.nicknameAlpha(alpha); },
                     [this](const std::string& name) { playSound(name); },
                     [this](const std::string& name) { logEvent(name); }}),
      stage(stageRef) {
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

    // Touches are ignored until the eighth frame has run.
    subscriptions_.push_back(stage.touchBegin.subscribe(
        [this](const StageTouch& t) { controls.startTouch(t.id, display.unitsX(t.x), display.unitsY(t.y)); }));
    subscriptions_.push_back(stage.touchMove.subscribe(
        [this](const StageTouch& t) { controls.trackTouch(t.id, display.unitsX(t.x), display.unitsY(t.y)); }));
    subscriptions_.push_back(stage.touchEnd.subscribe(
        [this](const StageTouch& t) { controls.endTouch(t.id, display.unitsX(t.x), display.unitsY(t.y)); }));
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

    Framework::Settings view;
    view.viewportWidth = stage.stageWidth;
    view.viewportHeight = stage.stageHeight;
    gpu = std::make_unique<Framework>(stage, view);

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
    drawEndText = [this](const std::string& text, double y, double size, double alpha) {
        if (display.final_text_batch) drawEndLine(glyphs, *display.final_text_batch, text, y, size, alpha);
    };
    clearEndTexts = [this] {
        if (display.final_text_batch) display.final_text_batch->reset();
    };
    showMinimap = [this] {
        if (images.minimap_ii) images.minimap_ii->visible = true;
        if (images.myloc_ii) images.myloc_ii->visible = true;
    };
    clearHud = [this] {
        if (images.length_batch) images.length_batch->reset();
        if (images.highscore_batch) images.highscore_batch->reset();
    };
}

Logic::~Logic() = default;

void Logic::rootCreated() {
    ready();
    gpu->start();
    buildLayers();
    buildArt();
    world.buildLookupTables();
    buildScreens();
    settings_alert_shown = getSo("stgalertdone") != "2";
    setSo("stgalertdone", "2");
    menu.alert_v = settings_alert_shown;
    if (menu.alert_ii) menu.alert_ii->visible = menu.alert_v;
    settings.nicknameOnOverlay(true);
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
    buttons.cancelPresses();
    rendering_paused = true;
    gpu->stop();
    flushSo();
}

// Filled as the world, the art and the screens arrive.
void Logic::buildTables() { world.buildTables(); }
void Logic::buildNames() { leaderboard.buildNames(); }
// The nickname box with the name rule and the overlay calls the match and the settings use.
void Logic::prepareShapes() {
    menu.prepareNickname();
    settings.nicknameOnOverlay = [this](bool on) { menu.putNickOnOverlay(on); };
    settings.nicknameAlpha = [this](double alpha) { menu.setNickAlpha(alpha); };
    takeNickname = [this] { return menu.nameRule(); };
}
// The mode tiles are the first buttons; the menu's buttons come between them and the settings
// OK, then the skin chooser's buttons; the menu's spinner and badge lie above them all.
void Logic::buildScreens() {
    controls.buildControls();
    showControls = [this] { controls.showForMode(); };
    clearControls = [this] { controls.clearTouches(); };
    settings.buildSettings();
    menu.buildMenu();
    shrinkLogo = [this] { menu.placeSmallLogo(); };
    prepareMenuReturn = [this] { menu.prepareReturn(); };
    settings.buildSettingsOk();
    chooser.buildSkinChooser();
    menu.buildMenuTop(gpu->root());
}

// Runs twice at start-up (the second time with the match's layers in place) and again at every
// change of the stage's size, menu and match alike: a desktop window can be resized at any time.
void Logic::resize() {
    layoutScreen();
    menu.layoutMenu();
    settings.layoutSettings();
    chooser.layoutSkinChooser();
    if (!built_game) return;
    renderer.rebuildBackground();
    renderer.grsz();
    placeOverlayText();
    controls.layoutControls();
    menu.layoutMenuBackground();
}

void Logic::buildLayers() {
    Root& root = gpu->root();
    root.alpha = 0.999;
    fitStage();
    renderer.buildLayers(root);
}

void Logic::fitStage() {
    renderer.fitStage(*gpu, stage.stageWidth, stage.stageHeight);
    if (menu.nick_overlay) menu.nick_overlay->scaleX = menu.nick_overlay->scaleY = display.force_game_scale;
}

void Logic::layoutScreen() {
    fitStage();
    renderer.layoutScreen();
}

// The in-game overlay's text: the leaderboard in a 183-unit column at the top-right, the length
// lines at the bottom-left corner.
void Logic::placeOverlayText() {
    if (images.highscore_batch) {
        images.highscore_batch->x = display.mww2 - 183;
        images.highscore_batch->y = -display.mhh2;
    }
    if (images.length_batch) {
        images.length_batch->x = -display.mww2;
        images.length_batch->y = display.mhh2;
    }
}

// Escape on a desktop, the back key on a phone: it leaves the settings screen and the skin
// chooser as their OK buttons do, through the same action, and only while that button takes
// taps. While the nickname is being typed the key belongs to the box, which ends the typing;
// anywhere else (a match included) it does nothing.
void Logic::onBackKey(std::string_view key) {
    if (key != "Escape" && key != "AC Back") return;
    if (menu.nick.focused()) return;
    for (const auto& ok : {settings.settingsokbtn, chooser.skinokbtn}) {
        if (!ok || ok->disabled) continue;
        ok->clicked();
        return;
    }
}

} // namespace kv
