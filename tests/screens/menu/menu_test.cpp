/*
 * Drives the main menu through taps and frames and checks what the player would see and hear: the
 * order of layers and buttons, the first-run badge, refused taps, the zoom out into a match, the
 * return after it and the opening of the skin chooser. Tests call prepare() or restart() first,
 * then read the state from logic. Much of the timing hangs on jcfr, which is 0 with the menu in
 * place and 1 with it gone. The fixture's sounds, events, urls and textInput record side effects,
 * so a test clears them or compares counts to judge one tap alone.
 */
#include "screens/menu/MenuFixture.h"

#include "platform/display/Root.h"

#include <cmath>

namespace kv {

using test::MenuFixture;

namespace {

struct MenuTest : MenuFixture {
    // Built afresh from logic on each call, so that after a restart() the list holds the buttons
    // of the current menu.
    std::vector<std::shared_ptr<Button>> menuButtons() const {
        return {logic->menu.offlinebtn, logic->menu.gamecenterbtn, logic->menu.skinbtn, logic->menu.settingsbtn};
    }
    // Reads only the disabled flag. True does not mean that a tap gets through: the menu's guards
    // can still refuse it, as the table of refused taps shows.
    bool menuEnabled() const {
        for (const auto& btn : menuButtons())
            if (btn->disabled) return false;
        return true;
    }
    // Opens the settings screen fully, so that only the menu's guards stand in the way.
    void openSettings() {
        tap(logic->menu.settingsbtn);
        tickUntil([&] { return logic->settings.stgsa == 1; });
    }
    // A match that has just ended, its menu waiting to come back.
    void playAndDie() {
        // The match ends only after the menu has zoomed away entirely (jcfr at 1), and just one
        // frame follows. The caller therefore gets the very start of the return, with the buttons
        // enabled but the layer still at alpha 0.
        tap(logic->menu.offlinebtn);
        tickUntil([&] { return logic->jcfr == 1; });
        logic->endSinglePlayer();
        tick();
    }
};

} // namespace

TEST_F(MenuTest, TheMenuIsBuiltInItsOrderAboveTheWorldAndBelowTheOtherScreens) {
    prepare();
    const Logic& g = *logic;
    const Sprite& menu = *g.display.login_layer;
    // The first three children are counted from the bottom and the last two from the top, so other
    // children may be added between them without breaking this test.
    EXPECT_EQ(menu.getChildIndex(g.menu.lbg_ii.get()), 0);
    EXPECT_EQ(menu.getChildIndex(g.menu.logo_ii.get()), 1);
    EXPECT_EQ(menu.getChildIndex(g.display.final_text_batch.get()), 2);
    EXPECT_EQ(menu.childAt(menu.numChildren() - 2), g.menu.connect_spinner_ii.get());
    EXPECT_EQ(menu.childAt(menu.numChildren() - 1), g.menu.alert_ii.get());

    // Buttons: the mode tiles, then the menu's four, then the settings OK and the chooser's.
    auto at = [&](const std::shared_ptr<Button>& btn) {
        // A button that is not in the list gives the list's size, not an error.
        return std::find(g.buttons.buttons.begin(), g.buttons.buttons.end(), btn) - g.buttons.buttons.begin();
    };
    EXPECT_EQ(at(g.settings.sfjbtn), 2);
    EXPECT_EQ(at(g.menu.offlinebtn), 3);
    EXPECT_EQ(at(g.menu.gamecenterbtn), 4);
    EXPECT_EQ(at(g.menu.skinbtn), 5);
    EXPECT_EQ(at(g.menu.settingsbtn), 6);
    EXPECT_EQ(at(g.settings.settingsokbtn), 7);
    EXPECT_TRUE(menuEnabled());

    // The nickname box's overlay lies above the whole display.
    const Root& root = g.gpu->root();
    // A display object added to the root after the overlay would cover the nickname box and fail
    // here.
    EXPECT_EQ(root.childAt(root.numChildren() - 1), g.menu.nick_overlay.get());
    EXPECT_TRUE(nicknameOnOverlay());

    EXPECT_EQ(g.menu.logo_ii->scaleX, 0.65);
    EXPECT_EQ(g.menu.logo_ii->y, -70);
    EXPECT_FALSE(g.menu.connect_spinner_ii->visible);
    EXPECT_EQ(g.menu.connect_spinner_ii->color, 0xBB80FFu);
    EXPECT_EQ(g.menu.settingsbtn->touch_padding, 16);
}

TEST_F(MenuTest, TheBadgePulsesOnTheFirstRunOnlyUntilSettingsIsTapped) {
    prepare();
    Logic& g = *logic;
    ASSERT_TRUE(g.menu.alert_v);
    EXPECT_TRUE(g.menu.alert_ii->visible);
    tick(20);
    // The alpha swings between 0.8 and 1, the scale between 0.28 and 0.52. The scale's cosine runs
    // six times as fast, which is why the scale is the one compared again three frames later.
    EXPECT_NEAR(g.menu.alert_ii->alpha, 0.9 + 0.1 * std::cos(g.fr / 66), 1e-12);
    EXPECT_NEAR(g.menu.alert_ii->scaleX, 0.4 + 0.12 * std::cos(g.fr / 11), 1e-12);
    const double scale = g.menu.alert_ii->scaleX;
    tick(3);
    EXPECT_NE(g.menu.alert_ii->scaleX, scale);

    tap(g.menu.settingsbtn);
    EXPECT_FALSE(g.menu.alert_v);
    EXPECT_FALSE(g.menu.alert_ii->visible);
    EXPECT_TRUE(g.settings.settings_shown);
    EXPECT_EQ(count(sounds, "Click"), 1);

    tickUntil([&] { return g.sso_lsmtm == kNothingPending; }); // the store is written
    restart();
    // Read through logic and not g, which was bound before the restart.
    EXPECT_FALSE(logic->menu.alert_v);
    EXPECT_FALSE(logic->menu.alert_ii->visible);
}

TEST_F(MenuTest, RefusedTapsOnlyClickOrStaySilent) {
    settings["fileHostUrl"] = "https://files.example.com/";
    // One tap in one state. The button is a function because each case restarts first, and it must
    // be looked up in the Logic that is current by then.
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> state;
        std::function<std::shared_ptr<Button>(Logic&)> button;
        int clicks;
        bool matchStarts, chooserOpens, pageOpens;
    };
    auto play = [](Logic& g) { return g.menu.offlinebtn; };
    auto skin = [](Logic& g) { return g.menu.skinbtn; };
    auto privacy = [](Logic& g) { return g.menu.gamecenterbtn; };
    auto none = [](MenuTest&) {};
    auto settingsOpen = [](MenuTest& t) { t.openSettings(); };
    auto afterMatch = [](MenuTest& t) { t.playAndDie(); };
    auto chooserOpen = [](MenuTest& t) {
        t.tap(t.logic->menu.skinbtn);
        t.tickUntil([&] { return t.logic->chooser.cska == 1; });
    };
    // The refusals differ by button. Play clicks in each state, even when it starts nothing; skin
    // clicks while the menu comes back but is silent over the settings; privacy is silent wherever
    // it is refused.
    const Case cases[] = {
        {"Play on the menu", none, play, 1, true, false, false},
        {"Play over the settings", settingsOpen, play, 1, false, false, false},
        {"Play while the menu comes back", afterMatch, play, 1, false, false, false},
        {"Play in the chooser", chooserOpen, play, 1, false, false, false},
        {"skin on the menu", none, skin, 1, false, true, false},
        {"skin over the settings", settingsOpen, skin, 0, false, false, false},
        {"skin while the menu comes back", afterMatch, skin, 1, false, false, false},
        {"privacy on the menu", none, privacy, 1, false, false, true},
        {"privacy over the settings", settingsOpen, privacy, 0, false, false, false},
        {"privacy in the chooser", chooserOpen, privacy, 0, false, false, false},
        {"privacy while the menu comes back", afterMatch, privacy, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        c.state(*this);
        Logic& g = *logic;
        // The state before the tap is kept so that only a change counts. In "Play in the chooser",
        // choosing_skin is already true, and without wasChoosing the case would look as if the tap
        // had opened the chooser.
        const bool wasPlaying = g.single_player, wasChoosing = g.choosing_skin;
        // Reaching the state makes clicks of its own, such as the tap that opens the settings, so
        // the record is emptied just before the tap under test.
        sounds.clear();
        const size_t pages = urls.opened().size();
        tap(c.button(g));
        EXPECT_EQ(count(sounds, "Click"), c.clicks);
        EXPECT_EQ(g.single_player && !wasPlaying, c.matchStarts);
        EXPECT_EQ(g.choosing_skin && !wasChoosing, c.chooserOpens);
        EXPECT_EQ(urls.opened().size() - pages, c.pageOpens ? 1u : 0u);
    }
    // Only one case opens a page, so the last address is the one from the privacy tap on the plain
    // menu: the host from the settings with the policy's path added.
    EXPECT_EQ(urls.opened().back(), "https://files.example.com/qztgames/Policy/privacy-policy/index.html");
}

TEST_F(MenuTest, WithoutAFileHostThePrivacyButtonOnlyClicks) {
    prepare();
    tap(logic->menu.gamecenterbtn);
    EXPECT_EQ(count(sounds, "Click"), 1);
    EXPECT_TRUE(urls.opened().empty());
}

TEST_F(MenuTest, PlayOverTheSettingsLogsTheTapAndClosesTheKeyboard) {
    prepare();
    openSettings();
    logic->menu.nick.focus(); // as a tap during the fade-in could have left it
    // Cleared after the settings tap, so the count below holds only what the tap on Play logs.
    events.clear();
    // Below the mode tiles, which lie over the button's upper part.
    const Rect r = pixels(*logic->menu.offlinebtn->ii);
    // One pixel above the button's bottom edge; a tap at its centre could land on a mode tile
    // instead.
    tapAt(r.x + r.width / 2, r.bottom() - 1);
    EXPECT_FALSE(logic->playing);
    EXPECT_FALSE(logic->menu.nick.focused());
    EXPECT_EQ(textInput.back(), false);
    EXPECT_EQ(count(events, "Play Game"), 1);
    EXPECT_TRUE(menuEnabled());
}

TEST_F(MenuTest, PlayZoomsTheMenuAwayWithTheNicknameBoxAndTheSpinner) {
    prepare();
    Logic& g = *logic;
    tap(g.menu.offlinebtn);
    EXPECT_TRUE(g.single_player);
    EXPECT_EQ(count(events, "Play Game"), 1);
    // Checked before any further frame: the buttons are disabled by the tap itself, not by the
    // zoom that follows.
    for (const auto& btn : menuButtons()) EXPECT_TRUE(btn->disabled);
    EXPECT_TRUE(g.menu.connect_spinner_ii->visible);
    EXPECT_EQ(g.menu.connect_spinner_ii->scaleX, 0.6);

    // Part of the way through, the values are recomputed from jcfr. At j = 0.5 the layer would
    // have scale 1.125 and alpha 0.5, the spinner scale 0.825 and alpha 0.25, so the spinner fades
    // faster than the menu around it.
    tick(10);
    const double j = g.jcfr;
    ASSERT_GT(j, 0);
    EXPECT_NEAR(g.display.login_layer->scaleX, 1 + j * j * j, 1e-12);
    EXPECT_NEAR(g.display.login_layer->alpha, 1 - j, 1e-12);
    EXPECT_NEAR(g.menu.connect_spinner_ii->scaleX, 0.6 + 0.9 * j * j, 1e-12);
    EXPECT_NEAR(g.menu.connect_spinner_ii->alpha, (1 - j) * (1 - j), 1e-12);
    EXPECT_NEAR(g.menu.nick.nick_input_mc->scaleX, 1 + j * j * j, 1e-12); // a 480-pixel stage
    EXPECT_NEAR(g.menu.nick.nick_input_mc->alpha, 1 - j, 1e-12);
    EXPECT_TRUE(nicknameOnOverlay());

    const double rotation = g.menu.connect_spinner_ii->rotation;
    tick();
    // The spinner turns by 0.065 in one frame: 16 / (8 / 1.3) is 2.6, and 2.6 / 40 is 0.065.
    EXPECT_NEAR(g.menu.connect_spinner_ii->rotation - rotation, 16 / (8 / 1.3) / 40, 1e-9);

    tickUntil([&] { return g.jcfr == 1; });
    EXPECT_FALSE(g.display.login_layer->visible);
    EXPECT_FALSE(nicknameOnOverlay());
    const double still = g.menu.connect_spinner_ii->rotation;
    tick();
    EXPECT_EQ(g.menu.connect_spinner_ii->rotation, still) << "the spinner rests while the menu is gone";
}

TEST_F(MenuTest, AfterAMatchTheMenuComesBackSmallerLogoFirstThenZoomsIn) {
    prepare();
    Logic& g = *logic;
    playAndDie();
    // The first start has the logo at scale 0.65 and y -70; the returned menu has it smaller and
    // higher.
    EXPECT_EQ(g.menu.logo_ii->scaleX, 0.5);
    EXPECT_EQ(g.menu.logo_ii->y, -120);
    // The buttons are enabled again while the layer is still invisible, so it is a guard, not the
    // disabled flag, that refuses taps at this point.
    EXPECT_TRUE(menuEnabled());
    for (const auto& btn : menuButtons()) EXPECT_TRUE(btn->ii->visible);
    EXPECT_FALSE(g.menu.connect_spinner_ii->visible);
    EXPECT_TRUE(nicknameOnOverlay());
    EXPECT_EQ(g.menu.nick.nick_input_mc->alpha, 0);
    EXPECT_TRUE(g.display.login_layer->visible);
    EXPECT_EQ(g.display.login_layer->alpha, 0);

    // Nothing shows for 1.6 s, then the menu shrinks from 1.5 times its size as it fades in.
    tickUntil([&] { return g.jcfr < 1; });
    EXPECT_GT(g.currentTime - g.dead_mtm, 1600);
    tick(20);
    // On the return jcfr runs down from 1 to 0, with another curve than on the way out. At j = 1
    // the scale is 1.5, at j = 0.25 it is 1 + 0.5 * 0.125 = 1.0625 and the box's alpha 0.75, and
    // at 0 both are 1.
    const double j = g.jcfr;
    EXPECT_NEAR(g.display.login_layer->scaleX, 1 + 0.5 * std::pow(j, 1.5), 1e-12);
    EXPECT_NEAR(g.menu.nick.nick_input_mc->scaleX, 1 + 0.5 * std::pow(j, 1.5), 1e-12);
    EXPECT_NEAR(g.menu.nick.nick_input_mc->alpha, 1 - j, 1e-12);

    // dead_mtm going back to kNoDeath marks the end of the return. The second match below has to
    // wait for it, since a tap on Play early in the return only clicks.
    tickUntil([&] { return g.dead_mtm == kNoDeath; });
    EXPECT_EQ(g.jcfr, 0);
    EXPECT_EQ(g.display.login_layer->alpha, 1);
    EXPECT_EQ(g.menu.nick.nick_input_mc->alpha, 1);
    EXPECT_FALSE(g.playing);

    // The logo stays small; a second match starts from the returned menu.
    tap(g.menu.offlinebtn);
    EXPECT_TRUE(g.single_player);
    EXPECT_EQ(g.menu.logo_ii->scaleX, 0.5);
}

TEST_F(MenuTest, TheChooserOpensFromTheMenuAndTheMenuButtonsStayEnabled) {
    prepare();
    Logic& g = *logic;
    tap(g.menu.skinbtn);
    EXPECT_TRUE(g.choosing_skin);
    EXPECT_EQ(count(sounds, "Click"), 1) << "opening clicks once";
    EXPECT_TRUE(menuEnabled());
    // Each tick adds about 0.0211, so 1 is passed on the 48th tick, which is frame 24. The margin
    // of one frame allows for where the count begins.
    const int frames = tickUntil([&] { return g.jcfr == 1; });
    // 1/100 + 1/90 per tick at two ticks a frame: about 47 ticks.
    EXPECT_NEAR(frames, 24, 1);
    EXPECT_FALSE(nicknameOnOverlay());
}

} // namespace kv
