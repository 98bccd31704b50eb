/*
 * Drives the key handling of the settings screen and the skin chooser through the stage, as a
 * window would. Each test builds a controller with prepare(), taps a button and runs frames until
 * a state field shows that the screen is fully open. It then sends a key and reads the
 * controller's flags at once, and again after more frames where closing takes time. The recorded
 * sounds tell whether the key was acted on.
 */
#include "screens/menu/MenuFixture.h"

namespace kv {

using test::MenuFixture;

namespace {

struct BackKeyTest : MenuFixture {
    void openSettingsFully() {
        tap(logic->menu.settingsbtn);
        // tickUntil gives -1 when 2000 frames pass without success, so a result above 0 means that
        // stgsa did reach 1.
        ASSERT_GT(tickUntil([&] { return logic->settings.stgsa == 1; }), 0);
    }
    void openChooserFully() {
        tap(logic->menu.skinbtn);
        // cska at 1 is not enough: a disabled OK button would mean that the chooser is not yet
        // ready to be left.
        ASSERT_GT(tickUntil([&] { return logic->chooser.cska == 1 && !logic->chooser.skinokbtn->disabled; }), 0);
    }
};

const char* const kBackKeys[] = {"Escape", "AC Back"};

} // namespace

TEST_F(BackKeyTest, LeavesTheSettingsScreenAsItsOkButtonDoes) {
    for (const char* key : kBackKeys) {
        SCOPED_TRACE(key);
        prepare();
        openSettingsFully();
        // Opening the screen may have recorded sounds; without this the exact comparison below
        // would count them too.
        sounds.clear();
        press(key);
        EXPECT_TRUE(logic->settings.hiding_settings);
        EXPECT_EQ(sounds, std::vector<std::string>{"Click"});
        ASSERT_GT(tickUntil([&] { return !logic->settings.settings_shown; }), 0);
        EXPECT_TRUE(logic->settings.settingsokbtn->disabled);
        EXPECT_TRUE(nicknameOnOverlay());
        // Closed, the key has nothing left to close.
        sounds.clear();
        press(key);
        EXPECT_TRUE(sounds.empty());
        // The second key starts on a new controller, with nothing left over from the first.
        logic.reset();
    }
}

TEST_F(BackKeyTest, LeavesTheSkinChooserAsItsOkButtonDoes) {
    for (const char* key : kBackKeys) {
        SCOPED_TRACE(key);
        prepare();
        openChooserFully();
        logic->chooser.nextSkin();
        // Read after nextSkin() and before the key, so the stored text is compared with the skin
        // on show when the chooser was left.
        const int skin = logic->state.snake->rcv;
        press(key);
        EXPECT_TRUE(logic->ending_skin);
        EXPECT_EQ(logic->getSo("snakercv"), std::to_string(skin));
        ASSERT_GT(tickUntil([&] { return !logic->choosing_skin && logic->dead_mtm == kNoDeath; }), 0);
        EXPECT_EQ(logic->jcfr, 0);
        logic.reset();
    }
}

TEST_F(BackKeyTest, DoesNothingInAMatch) {
    prepare();
    tap(logic->menu.offlinebtn);
    ASSERT_GT(tickUntil([&] { return logic->jcfr == 1; }), 0);
    sounds.clear();
    press("Escape");
    // One frame is run so that an effect put off until the next frame would show as well.
    tick();
    EXPECT_TRUE(logic->playing);
    EXPECT_TRUE(logic->single_player);
    EXPECT_EQ(logic->dead_mtm, kNoDeath);
    EXPECT_EQ(logic->jcfr, 1);
    EXPECT_FALSE(logic->settings.settings_shown);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(BackKeyTest, WhileTypingTheNicknameItOnlyEndsTheTyping) {
    prepare();
    openSettingsFully();
    // With the settings screen open behind it, both the typing and the screen could take the key;
    // the typing must come first.
    logic->menu.nick.focus();
    press("Escape");
    EXPECT_FALSE(logic->menu.nick.focused());
    EXPECT_FALSE(logic->settings.hiding_settings);
    EXPECT_TRUE(logic->settings.settings_shown);
    // The next press is the screen's again.
    press("Escape");
    EXPECT_TRUE(logic->settings.hiding_settings);
}

TEST_F(BackKeyTest, OtherKeysLeaveTheScreensOpen) {
    prepare();
    openSettingsFully();
    for (const char* key : {"Return", "Backspace", "A", "Space"}) press(key);
    EXPECT_FALSE(logic->settings.hiding_settings);
    EXPECT_TRUE(logic->settings.settings_shown);
}

} // namespace kv
