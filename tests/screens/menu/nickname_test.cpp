/*
 * Follows the nickname from the tap that focuses the box to the name the snake carries in a match.
 * Typing goes through the stage into the focused box, and starting a match reads the box and
 * settles what counts as a name: the placeholder and the promotional nickname give none. The other
 * tests cover the box on and off the overlay and what it draws. textInput records each time the
 * keyboard is opened (true) or closed (false).
 */
#include "screens/menu/MenuFixture.h"

namespace kv {

using test::MenuFixture;

namespace {

// box() is a const view for checks; a test that changes the focus directly goes through logic.
// play() adds a frame after the tap, so state.snake can be read once it returns.
struct NicknameTest : MenuFixture {
    const NicknameBox& box() const { return logic->menu.nick; }
    void play() {
        tap(logic->menu.offlinebtn);
        tick();
    }
};

} // namespace

TEST_F(NicknameTest, TappingTheBoxClearsThePlaceholderAndAnEmptyBoxGetsItBack) {
    prepare();
    EXPECT_EQ(box().text(), "Nickname");
    EXPECT_EQ(box().fieldAlpha(), 0.5);
    typeText("ab");
    EXPECT_EQ(box().text(), "Nickname") << "nothing is typed into a box without focus";

    tapNickname();
    EXPECT_TRUE(box().focused());
    EXPECT_EQ(box().text(), "");
    EXPECT_EQ(box().fieldAlpha(), 1);
    EXPECT_EQ(textInput, std::vector<bool>{true});

    // Tapping Play with the box left empty: no name, and the placeholder is back.
    play();
    EXPECT_FALSE(box().focused());
    // The whole record is compared, so an extra request to open or close the keyboard would fail
    // too.
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
    EXPECT_EQ(box().text(), "Nickname");
    EXPECT_EQ(box().fieldAlpha(), 0.5);
    ASSERT_TRUE(logic->state.snake);
    EXPECT_EQ(logic->my_nick, "");
    EXPECT_EQ(logic->state.snake->nick, "");
}

TEST_F(NicknameTest, TypedTextStaysAndAWordTypedAsThePlaceholderCountsAsNothing) {
    prepare();
    tapNickname();
    typeText("Nickname");
    tapAt(20, 200); // elsewhere: the typing ends
    EXPECT_FALSE(box().focused());
    EXPECT_EQ(box().text(), "Nickname");
    // Full alpha tells this typed word from the real placeholder, which is drawn at 0.5. The match
    // start still takes it for no name, because the text alone decides.
    EXPECT_EQ(box().fieldAlpha(), 1);
    play();
    EXPECT_EQ(logic->my_nick, "");

    // Focused directly, since the match is running and the menu's box can no longer be tapped.
    logic->menu.nick.focus();
    EXPECT_EQ(box().text(), "") << "focusing clears what looks like the placeholder";
}

TEST_F(NicknameTest, ThirtyTypedCharactersLeaveTwentyFourByTheNextFrame) {
    prepare();
    tapNickname();
    typeText("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(box().text().size(), 30u);
    tick();
    // 26 letters and 4 digits were typed; the first 24, a to x, remain. The cut comes with the
    // frame, not with the typing, so the longer text can be seen until then.
    EXPECT_EQ(box().text(), "abcdefghijklmnopqrstuvwx");
    play();
    EXPECT_EQ(logic->state.snake->nick, "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(box().text(), "abcdefghijklmnopqrstuvwx") << "the box keeps its text";
}

TEST_F(NicknameTest, OnlyPrintableAsciiCanBeTypedAndBackspaceAndReturnEdit) {
    prepare();
    tapNickname();
    typeText("K\xC3\xA9vin\t~\n \xF0\x9F\x90\x8D!");
    // Dropped are the two bytes of the accented letter, the tab, the newline and the four bytes of
    // the emoji. The space stays, so the two Backspaces below remove "!" and then that space.
    EXPECT_EQ(box().text(), "Kvin~ !");
    stage.keyDown("Backspace");
    stage.keyDown("Backspace");
    EXPECT_EQ(box().text(), "Kvin~");
    stage.keyDown("Return");
    EXPECT_FALSE(box().focused());
    stage.keyDown("Backspace");
    EXPECT_EQ(box().text(), "Kvin~") << "keys reach the box only while it has the focus";
}

TEST_F(NicknameTest, ThePromotionalNicknameInCapitalsGivesSkinFortyTwoAndNoName) {
    // Set before prepare() and in small letters, while the player types capitals: the match
    // ignores case.
    settings["promoNickname"] = "kelvoras2024";
    prepare();
    tapNickname();
    typeText("KELVORAS2024");
    play();
    EXPECT_EQ(logic->getSo("snakercv"), "42");
    EXPECT_EQ(logic->state.snake->rcv, 42);
    tick();
    EXPECT_EQ(storedOnDisk("snakercv"), "42") << "the skin reaches the disk with the next frame";
    EXPECT_EQ(logic->state.snake->nick, "");

    // The chooser opens on it later too.
    logic->endSinglePlayer();
    // Until the return is over, a tap on the skin button would only click and the chooser would
    // stay shut.
    tickUntil([&] { return logic->dead_mtm == kNoDeath; });
    tap(logic->menu.skinbtn);
    ASSERT_TRUE(logic->choosing_skin);
    EXPECT_EQ(logic->state.snake->rcv, 42);
}

TEST_F(NicknameTest, WithoutAPromotionalNicknameEveryNameIsJustAName) {
    prepare();
    tapNickname();
    typeText("KELVORAS2024");
    play();
    EXPECT_EQ(logic->state.snake->nick, "KELVORAS2024");
    EXPECT_EQ(logic->getSo("snakercv"), "");
}

TEST_F(NicknameTest, TheBoxLeavesTheOverlayWithTheMenuAndTheKeyboardWithIt) {
    prepare();
    tapNickname();
    typeText("Zed");
    tap(logic->menu.skinbtn); // the chooser: the menu zooms away
    tickUntil([&] { return logic->jcfr == 1; });
    EXPECT_FALSE(nicknameOnOverlay());
    EXPECT_FALSE(box().focused());
    EXPECT_EQ(textInput.back(), false);
    tapNickname();
    EXPECT_FALSE(box().focused()) << "a box off the overlay cannot be tapped";
    EXPECT_EQ(box().text(), "Zed");
}

TEST_F(NicknameTest, TheBoxDrawsItsTextAndACaretWhileTyping) {
    prepare();
    const auto& mc = *box().nick_input_mc;
    ASSERT_EQ(mc.numChildren(), 3);
    // The casts are unchecked and rely on the child order: the text at 1, the caret at 2.
    // Reordering the box's children means changing these indices as well.
    const auto& field = static_cast<const Image&>(*mc.childAt(1));
    const auto& caret = static_cast<const Image&>(*mc.childAt(2));
    EXPECT_GT(field.texture().width(), 0) << "the placeholder is drawn";
    EXPECT_FALSE(caret.visible);

    tapNickname();
    EXPECT_EQ(field.texture().width(), 0) << "an empty field draws nothing";
    const bool shown = tickUntil([&] { return caret.visible; }, 70) > 0;
    EXPECT_TRUE(shown);
    const double emptyX = caret.x;
    typeText("WWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_GT(caret.x, emptyX);
    // A line wider than the field scrolls: the caret stays inside the box.
    EXPECT_LE(caret.x, box().nick_w / 2.0 + 6);
}

} // namespace kv
