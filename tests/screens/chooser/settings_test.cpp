/*
 * Drives the settings panel through the controller that the fixture builds, and checks which
 * control mode tile is lit, how the panel fades and what a tap stores. prepare() builds the
 * screens from the stored values, so a value has to be stored before it runs. openSettings() and
 * closeSettings() only begin a fade; the ticks that follow move stgsa between 0 and 1, and the
 * layer's alpha and the nickname box follow it. The fixture records sounds and nickname box
 * switches in one list of calls, which some tests clear first so that they count only their own.
 */
#include "screens/chooser/ScreensFixture.h"

#include <optional>

namespace kv {

using test::ScreensFixture;

namespace {

struct SettingsTest : ScreensFixture {
    // Compared exactly, without a tolerance: a tile has to hold the very values 1 or 0.3.
    struct Alphas {
        double arrow, classic, joystick;
        bool operator==(const Alphas&) const = default;
    };
    Alphas alphas() const {
        const SettingsScreen& s = logic->settings;
        return {s.sfa_ii->alpha, s.sff_ii->alpha, s.sfj_ii->alpha};
    }

    void openFully() {
        logic->settings.openSettings();
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after openFully() still run on a half-open panel.
        ASSERT_GT(tickUntil([&] { return logic->settings.stgsa == 1; }), 0);
    }
    bool tilesDisabled() const {
        return logic->settings.sfabtn->disabled && logic->settings.sffbtn->disabled && logic->settings.sfjbtn->disabled;
    }
    bool tilesEnabled() const {
        const SettingsScreen& s = logic->settings;
        return !s.sfabtn->disabled && !s.sffbtn->disabled && !s.sfjbtn->disabled;
    }
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SettingsTest. Without it a failed comparison would not print the three values readably.
void PrintTo(const SettingsTest::Alphas& a, std::ostream* os) {
    *os << "{" << a.arrow << ", " << a.classic << ", " << a.joystick << "}";
}

} // namespace

TEST_F(SettingsTest, TheStoredModeSelectsItsTileAndAnythingElseTheArrowTile) {
    struct Case {
        // Empty means that nothing is stored. That case has to come first, because a stored value
        // outlives logic.reset() and would still be there for it.
        std::optional<std::string> stored;
        int mode;
        Alphas alphas;
    } const cases[] = {
        {std::nullopt, 2, {1, 0.3, 0.3}}, {"1", 1, {0.3, 1, 0.3}},   {"3", 3, {0.3, 0.3, 1}},
        {"2.5", 2, {1, 0.3, 0.3}},        {"4", 2, {1, 0.3, 0.3}},   {"0", 2, {1, 0.3, 0.3}},
        {"03", 2, {1, 0.3, 0.3}},         {"joystick", 2, {1, 0.3, 0.3}},
    };
    for (const Case& c : cases) {
        // The stored mode is read while the screens are built, so the old controller goes first,
        // then the value is written, then prepare() builds a new one.
        logic.reset();
        if (c.stored) storeBeforeStart("control_mode", *c.stored);
        prepare();
        const std::string what = c.stored.value_or("(none)");
        EXPECT_EQ(modeNumber(logic->state.control_mode), c.mode) << what;
        EXPECT_EQ(alphas(), c.alphas) << what;
        EXPECT_TRUE(tilesDisabled()) << what;
        EXPECT_TRUE(logic->settings.settingsokbtn->disabled) << what;
        EXPECT_FALSE(logic->display.settings_layer->visible) << what;
    }
}

TEST_F(SettingsTest, TilesStandOnTheirBottomMiddleAndThePanelOverreachesTheScreen) {
    prepare();
    Logic& g = *logic;
    const struct {
        const std::shared_ptr<Image>& tile;
        double x;
    } tiles[] = {{g.settings.sfa_ii, -180}, {g.settings.sff_ii, 0}, {g.settings.sfj_ii, 180}};
    for (const auto& t : tiles) {
        // Bounds are taken in the settings layer, whose origin is the middle of the screen. The
        // bottom edge has to be at 50 whatever the height of the tile's picture.
        const Rect r = t.tile->bounds(g.display.settings_layer.get());
        EXPECT_NEAR(r.x + r.width / 2, t.x, 1e-9);
        EXPECT_NEAR(r.y + r.height, 50, 1e-9);
        EXPECT_NEAR(r.width, t.tile->texture().width() * 0.4, 1e-9);
    }
    const Rect panel = g.settings.sbg_ii->bounds(g.display.settings_layer.get());
    // The panel reaches 320 units past each edge of the 800 x 480 screen: from -720 to 720 across
    // and from -560 to 560 down.
    EXPECT_NEAR(panel.x, -400 - 320, 1e-9);
    EXPECT_NEAR(panel.y, -240 - 320, 1e-9);
    EXPECT_NEAR(panel.width, 800 + 640, 1e-9);
    EXPECT_NEAR(panel.height, 480 + 640, 1e-9);
    EXPECT_EQ(g.settings.settingsokbtn->holder->y, 150);
    // The panel lies under the tiles and the OK button.
    EXPECT_EQ(g.display.settings_layer->getChildIndex(g.settings.sbg_ii.get()), 0);
}

TEST_F(SettingsTest, FadesInOverTwentyTicksAgainstTheNicknameBox) {
    prepare();
    Logic& g = *logic;
    g.settings.openSettings();
    EXPECT_TRUE(g.settings.settings_shown);
    EXPECT_TRUE(tilesEnabled()); // at once
    EXPECT_TRUE(g.settings.settingsokbtn->disabled);

    tick();
    EXPECT_FALSE(g.settings.settingsokbtn->disabled); // with the first frame of the fade
    EXPECT_TRUE(g.display.settings_layer->visible);
    EXPECT_DOUBLE_EQ(g.settings.stgsa, 0.1);
    EXPECT_DOUBLE_EQ(g.display.settings_layer->alpha, 0.1);
    EXPECT_DOUBLE_EQ(nicknameAlpha, 0.9);
    // The box is only faded so far; it is switched off when the fade is complete, and then once,
    // however many ticks follow.
    EXPECT_EQ(count("nickname off"), 0);

    const int rest = tickUntil([&] { return g.settings.stgsa == 1; });
    // Steps of 0.1 make about ten ticks. Ten additions of 0.1 in doubles end just below 1, so one
    // tick more or less is allowed.
    EXPECT_NEAR(1 + rest, 10, 1);
    EXPECT_EQ(nicknameAlpha, 0);
    EXPECT_EQ(count("nickname off"), 1);
    tick(5);
    EXPECT_EQ(count("nickname off"), 1);
}

TEST_F(SettingsTest, TappingATileStoresItsModeAtOnceAndTheNextStartSelectsIt) {
    prepare();
    openFully();
    Logic& g = *logic;
    calls.clear();
    tap(g.settings.sfjbtn);
    EXPECT_EQ(g.state.control_mode, ControlMode::joystick);
    EXPECT_EQ(g.getSo("control_mode"), "3");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(alphas(), (Alphas{0.3, 0.3, 1}));
    tap(g.settings.sffbtn);
    EXPECT_EQ(g.state.control_mode, ControlMode::classic);
    EXPECT_EQ(alphas(), (Alphas{0.3, 1, 0.3}));
    tap(g.settings.sfjbtn);
    EXPECT_EQ(count("Click"), 3);

    // Never pressing OK: the deferred flush still keeps the mode.
    tickUntil([&] { return g.sso_lsmtm == kNothingPending; }, 200);
    // A new controller knows only what reached the store, so this shows that the tap alone was
    // enough to keep the mode.
    logic.reset();
    prepare();
    EXPECT_EQ(logic->state.control_mode, ControlMode::joystick);
    EXPECT_EQ(alphas(), (Alphas{0.3, 0.3, 1}));
}

TEST_F(SettingsTest, OkFadesOutWithTheTilesDisabledAtOnceAndASecondOkOnlyClicks) {
    prepare();
    openFully();
    Logic& g = *logic;
    calls.clear();
    tap(g.settings.settingsokbtn);
    EXPECT_TRUE(g.settings.hiding_settings);
    EXPECT_TRUE(tilesDisabled());
    // The tap itself only sounds; the nickname box is not switched on until the next tick.
    EXPECT_EQ(calls, (std::vector<std::string>{"Click"}));

    tick();
    EXPECT_EQ(count("nickname on"), 1); // back on the overlay with the first frame of the fade-out
    EXPECT_DOUBLE_EQ(g.settings.stgsa, 0.9);
    EXPECT_DOUBLE_EQ(nicknameAlpha, 0.1);

    // Taps on the tiles now fall through; OK only clicks.
    tap(g.settings.sffbtn);
    EXPECT_EQ(g.state.control_mode, ControlMode::arrows);
    tap(g.settings.settingsokbtn);
    // One click from the first OK and one from this one; the tap on the disabled tile adds none.
    EXPECT_EQ(count("Click"), 2);

    const int rest = tickUntil([&] { return !g.settings.settings_shown; });
    EXPECT_NEAR(1 + rest, 10, 1);
    EXPECT_FALSE(g.settings.hiding_settings);
    EXPECT_EQ(g.settings.stgsa, 0);
    EXPECT_EQ(g.display.settings_layer->alpha, 0);
    EXPECT_TRUE(g.settings.settingsokbtn->disabled);
    EXPECT_EQ(nicknameAlpha, 1);
    // The second OK did not start the fade-out again, or the box would have been switched on
    // twice.
    EXPECT_EQ(count("nickname on"), 1);
    EXPECT_EQ(alphas(), (Alphas{1, 0.3, 0.3}));

    // Closed: a tile's action refuses even when reached directly.
    g.settings.chooseControlMode(ControlMode::joystick);
    EXPECT_EQ(g.state.control_mode, ControlMode::arrows);
    EXPECT_EQ(g.getSo("control_mode"), "");
}

TEST_F(SettingsTest, OkDuringTheFadeInFadesOutFromThereAndLeavesTheNicknameBoxOnTheOverlay) {
    prepare();
    Logic& g = *logic;
    g.settings.openSettings();
    tick(4);
    ASSERT_DOUBLE_EQ(g.settings.stgsa, 0.4);
    g.settings.closeSettings();
    tick();
    EXPECT_DOUBLE_EQ(g.settings.stgsa, 0.3);
    ASSERT_GT(tickUntil([&] { return !g.settings.settings_shown; }), 0);
    // The box is switched off only at the end of a full fade-in. This one turned back at 0.4, so
    // the box never left and there is nothing to switch on again.
    EXPECT_EQ(count("nickname on"), 0);
    EXPECT_EQ(count("nickname off"), 0);
    EXPECT_EQ(nicknameAlpha, 1);
}

TEST_F(SettingsTest, TheNextMatchShowsTheControlsOfTheChosenMode) {
    prepare();
    openFully();
    Logic& g = *logic;
    tap(g.settings.sfjbtn);
    tap(g.settings.settingsokbtn);
    ASSERT_GT(tickUntil([&] { return !g.settings.settings_shown; }), 0);

    g.startMatch();
    tick();
    EXPECT_TRUE(g.images.joystick_bg_ii->visible);
    EXPECT_TRUE(g.images.joystick_ii->visible);
    EXPECT_TRUE(g.images.boost_ii->visible);
    EXPECT_EQ(g.state.control_mode, ControlMode::joystick);
}

} // namespace kv
