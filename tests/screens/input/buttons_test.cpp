/*
 * Checks how buttons take touches and how they look while pressed. A touch is matched against the
 * touch regions when it begins, the button it hits becomes down, and clicked runs at the release
 * if that lies inside too. Frames then move the button's brightness uv, and with it the tint,
 * between 1 and 0.4; the button stays in down_btns until it is released and bright again. Tests
 * that check a tint therefore run frames after the touch. The last tests cover the drawing of text
 * buttons and their size at different label details.
 */
#include "screens/input/InputFixture.h"

#include "platform/bitmap/Bitmap.h"
#include "platform/text/TextField.h"

#include <algorithm>

namespace kv {

using test::InputFixture;

namespace {
struct ButtonTest : InputFixture {
    int clicks = 0;
    std::shared_ptr<Button> btn;

    // A 100 x 50 button at (100, 100)-(200, 150) of the top-left frame.
    void SetUp() override {
        InputFixture::SetUp();
        // Runs the first eight frames, during which touches are ignored, and has to come before
        // button(), which places the new button using the controller's screen size and layers.
        prepare();
        btn = button(100, 100, 100, 50, clicks);
    }
    // The cast is unchecked and fits image buttons only. For a text button the tint is read from
    // up1 instead.
    uint32_t tint() const { return static_cast<const Image&>(*btn->ii).color; }
};
} // namespace

TEST_F(ButtonTest, ActsOnlyWhenThePressEndsInsideWhereverItWentBetween) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> path; // begin, moves..., end
        int clicks;
    };
    const Case cases[] = {
        {"tap", {{150, 120}, {150, 120}}, 1},
        {"ends outside", {{150, 120}, {250, 120}}, 0},
        {"slides out and back in", {{150, 120}, {300, 300}, {10, 10}, {120, 140}}, 1},
        {"starts outside, ends inside", {{250, 120}, {150, 120}}, 0},
        {"wanders far within", {{101, 101}, {199, 149}, {101, 149}, {199, 101}}, 1},
    };
    for (const Case& c : cases) {
        clicks = 0;
        begin(7, c.path.front().first, c.path.front().second);
        // Sends only the points between the first and the last. A path of two points has no moves,
        // so in "ends outside" the release alone carries the outside position, and that has to be
        // enough to prevent the click.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) move(7, c.path[i].first, c.path[i].second);
        // Thirty frames of a second each: a press has no time limit.
        frames(30, 1000); // held for a long time
        end(7, c.path.back().first, c.path.back().second);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FALSE(btn->down) << c.what;
    }
}

TEST_F(ButtonTest, EdgesCountAsInsideAndPaddingGrowsEverySide) {
    for (auto [x, y] : {std::pair{100.0, 100.0}, {200.0, 150.0}, {100.0, 150.0}, {200.0, 100.0}}) tap(1, x, y);
    EXPECT_EQ(clicks, 4);
    // Half a unit beyond the left, right, top and bottom edge in turn.
    for (auto [x, y] : {std::pair{99.5, 120.0}, {200.5, 120.0}, {150.0, 99.5}, {150.0, 150.5}}) tap(1, x, y);
    EXPECT_EQ(clicks, 4);

    // The settings button's margin: 16 units beyond its picture on every side, not more.
    btn->touch_padding = 16;
    // With 16 units of padding the area runs from (84, 84) to (216, 166), and its corners still
    // count as inside.
    for (auto [x, y] : {std::pair{84.0, 84.0}, {216.0, 166.0}, {84.0, 166.0}}) tap(1, x, y);
    EXPECT_EQ(clicks, 7);
    tap(1, 83.5, 120);
    tap(1, 150, 166.5);
    EXPECT_EQ(clicks, 7);
}

TEST_F(ButtonTest, DisabledButtonLetsTheTouchFallThrough) {
    int underClicks = 0;
    auto under = button(50, 50, 300, 300, underClicks); // newer, so the older one lies above it
    tap(1, 150, 120);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(underClicks, 0);

    // Without this wait the tint could still be dark from the first click, and the white expected
    // below would say nothing about the second tap.
    frames(60); // the click's flash has faded
    btn->disable();
    tap(1, 150, 120);
    frames(5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(underClicks, 1);
    EXPECT_EQ(tint(), 0xFFFFFFu);

    // With nothing under it the touch reaches the double-tap test.
    under->disable();
    clock.advance(1000);
    begin(1, 150, 120);
    EXPECT_EQ(logic->controls.ltxx, 150);
    EXPECT_EQ(logic->controls.ltyy, 120);
    end(1, 150, 120);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReEnabledButtonWinsOverRegionsMadeBefore) {
    int otherClicks = 0;
    auto other = button(100, 100, 100, 50, otherClicks); // same place, newer
    tap(1, 150, 120);
    EXPECT_EQ(clicks, 1) << "among regions made at one touch start the oldest button wins";
    // Disabling drops the button's region, and enabling it makes a new one for the next touch.
    // That region is newer than the one btn has had since the first tap, so it is tried first.
    other->disable();
    other->enable();
    tap(1, 150, 120);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HiddenOrTransparentButtonStillTakesTouches) {
    // Neither visible nor alpha has a part in hit testing, on the button or on its layer. Code
    // that hides a button has to disable it as well if touches are to reach what lies below.
    btn->ii->visible = false;
    tap(1, 150, 120);
    btn->ii->visible = true;
    btn->ii->alpha = 0;
    tap(1, 150, 120);
    logic->display.login_layer->visible = false;
    tap(1, 150, 120);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, DisablingDuringAPressEndsIt) {
    begin(3, 150, 120);
    EXPECT_TRUE(btn->down);
    btn->disable();
    EXPECT_FALSE(btn->down);
    // wuv returns to 1 at once, while the tint needs the following frames to become white again.
    EXPECT_EQ(btn->wuv, 1);
    frames(60);
    EXPECT_EQ(tint(), 0xFFFFFFu) << "the darkening is undone";
    EXPECT_TRUE(logic->buttons.down_btns.empty());
    // The release of a press that was already ended must not click, even though it lies inside the
    // button.
    end(3, 150, 120);
    EXPECT_EQ(clicks, 0);

    btn->enable();
    tap(3, 150, 120);
    EXPECT_EQ(clicks, 1) << "the button can be pressed again";
}

TEST_F(ButtonTest, FocusLossCancelsAPress) {
    begin(3, 150, 120);
    frames(30);
    // Brightness 0.4 gives 0.4 * 255 = 102, which is 0x66 in each colour channel.
    EXPECT_EQ(tint(), 0x666666u);
    stage.deactivate();
    EXPECT_FALSE(btn->down);
    EXPECT_EQ(btn->wuv, 1);
    end(3, 150, 120); // the release of the press, arriving after the focus went
    EXPECT_EQ(clicks, 0);

    stage.activate();
    frames(60);
    EXPECT_EQ(tint(), 0xFFFFFFu) << "the pressed look is gone";
    EXPECT_TRUE(logic->buttons.down_btns.empty());
    tap(3, 150, 120);
    EXPECT_EQ(clicks, 1) << "the next press clicks";
}

TEST_F(ButtonTest, ActionMayDisableItsOwnAndOtherButtons) {
    int otherClicks = 0;
    auto other = button(300, 100, 50, 50, otherClicks);
    // Both buttons are disabled while the release that runs this action is still being handled, so
    // the list of touch regions changes under that handling and has to stand it.
    btn->clicked = [&] {
        ++clicks;
        btn->disable();
        other->disable();
    };
    tap(1, 150, 120);
    EXPECT_EQ(clicks, 1);
    for (const TouchRegion& region : logic->buttons.touch_regions) { // the screens' own buttons may stay
        EXPECT_NE(region.tgo, btn.get());
        EXPECT_NE(region.tgo, other.get());
    }
    tap(1, 150, 120);
    tap(1, 320, 120);
    EXPECT_EQ(clicks + otherClicks, 1);
}

TEST_F(ButtonTest, PressedLookDarkensWhileHeldAndBrightensAfter) {
    begin(1, 150, 120);
    // 8 ms would be one tick, but a frame counts for at least 1.56, so uv falls from 1 to 0.961.
    frame(8); // one tick of the frame clock outside a match is 8 ms
    EXPECT_NEAR(btn->uv, 1 - 1.56 / 40, 1e-9) << "the shortest frame still counts 1.56 ticks";
    // 24 more steps of 0.039 would take uv far below 0.4, so this also shows that it stops there
    // exactly.
    frames(24, 8);
    EXPECT_EQ(btn->uv, 0.4);
    EXPECT_EQ(tint(), 0x666666u);

    move(1, 300, 300); // dragged off: brightens back from where it was
    frame(80);
    // 80 ms are ten ticks, but a frame counts for six at most: 0.4 + 0.15 = 0.55.
    EXPECT_NEAR(btn->uv, 0.4 + 6.0 / 40, 1e-9);
    frames(10, 80);
    EXPECT_EQ(tint(), 0xFFFFFFu);
    EXPECT_EQ(logic->buttons.down_btns.size(), 1u) << "still held";

    move(1, 150, 120);
    end(1, 150, 120);
    // By now uv was back at 1. The jump makes even a very short tap flash.
    EXPECT_EQ(btn->uv, 0.4) << "a completed press jumps to the pressed look";
    frames(30, 80);
    EXPECT_EQ(tint(), 0xFFFFFFu);
    EXPECT_TRUE(logic->buttons.down_btns.empty());
}

TEST_F(InputFixture, TouchesBeforeTheEighthFrameAreIgnored) {
    // Not prepare(), which would run all eight frames itself.
    build();
    frames(7);
    int clicks = 0;
    auto btn = button(100, 100, 100, 50, clicks);
    begin(1, 150, 120);
    EXPECT_FALSE(btn->down);
    EXPECT_EQ(logic->controls.ltxx, 2147483647) << "not even the double-tap test sees it";
    end(1, 150, 120);
    EXPECT_EQ(clicks, 0);
    frame();
    tap(1, 150, 120);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputFixture, TouchPositionsAreConvertedToLogicalUnits) {
    stage.stageWidth = 1280;
    stage.stageHeight = 720; // 2/3 of a unit per pixel
    prepare();
    int clicks = 0;
    // The returned pointer is dropped; the controller keeps the button alive.
    button(100, 100, 100, 50, clicks);
    // Taken as plain units, this point would miss the button and the next one would hit it, so the
    // single click proves the conversion for both.
    tap(1, 299, 224); // (199.3, 149.3) units
    tap(1, 140, 140); // (93.3, 93.3) units: outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputFixture, TextButtonIsAShadowedPillWhoseLabelKeepsItsColour) {
    KV_REQUIRE_COMPONENT(TextField().hasFont(), "a system font");
    prepare();
    Logic& g = *logic;
    auto btn = std::make_shared<Button>();
    int clicks = 0;
    btn->clicked = [&clicks] { ++clicks; };
    g.buttons.makeTextBtn(btn, g.display.settings_layer, "OK", {.text_colour = 0xFFEE00, .height = 40});
    EXPECT_EQ(g.buttons.buttons.back(), btn);
    EXPECT_EQ(btn->layer, g.display.settings_layer);
    EXPECT_EQ(btn->holder->parent(), g.display.settings_layer.get());

    // The pill is drawn at twice its size with a 20-texel margin, shown at half size.
    const Bitmap& bm = *btn->bm;
    // 80 texels of pill and a margin of 20 above and below make 120, shown as 60 units.
    EXPECT_EQ(bm.height(), 2 * 40 + 40);
    EXPECT_EQ(bm.width() % 3, 40 % 3) << "three times the label width plus margin, and the shadow's room";
    const double tw = (bm.width() - 40) / 3.0;
    EXPECT_GE(tw, 35 + 10) << "a label of two letters at size 21 is wider than 10 units";
    // The bitmap is 3 * tw + 40 texels wide, and half of that is 1.5 * tw + 20.
    EXPECT_NEAR(btn->ii->width(), 1.5 * tw + 20, 1e-9);
    EXPECT_NEAR(btn->ii->height(), 40 + 20, 1e-9);
    // The pill fills rows 20 to 99, so these two rows lie just inside its top and bottom. Rows 2
    // and 104, read further down, lie in the margins.
    const uint32_t top = bm.getPixel32(bm.width() / 2, 22), bottom = bm.getPixel32(bm.width() / 2, 97);
    EXPECT_EQ(top >> 24, 0xFFu);
    EXPECT_GT((top >> 8) & 0xFF, (bottom >> 8) & 0xFF) << "lighter at the top";
    EXPECT_GT(bm.getPixel32(bm.width() / 2, 104) >> 24, 0u) << "a shadow falls below the pill";
    EXPECT_LT(bm.getPixel32(bm.width() / 2, 2) >> 24, bm.getPixel32(bm.width() / 2, 104) >> 24)
        << "and more below than above";
    // Two texels inside the corner of the pill's rectangle, where a square end would be solid.
    EXPECT_LT(bm.getPixel32(22, 22) >> 24, 0x80u) << "the ends are round";

    // The label sits centred on the pill, in its own colour.
    ASSERT_EQ(btn->text_qb->numQuads(), 1);
    const Rect label = btn->text_qb->bounds(btn->holder.get());
    EXPECT_NEAR(label.x + label.width / 2, 0, 1.5);
    EXPECT_NEAR(label.y + label.height / 2, 0, 1.5);
    const auto& texels = btn->text_qb->texture()->pixels();
    bool inColour = false;
    // Four bytes a texel, with alpha last. Only fully opaque texels are looked at, because the
    // soft edges of the letters need not hold the pure colour.
    for (size_t i = 0; i + 3 < texels.size(); i += 4)
        if (texels[i + 3] == 255) inColour = texels[i] == 0xFF && texels[i + 1] == 0xEE && texels[i + 2] == 0x00;
    EXPECT_TRUE(inColour) << "solid parts of the label have the text colour";

    // Pressing darkens the pill only.
    const Rect r = btn->ii->bounds(nullptr);
    begin(1, r.x + r.width / 2, r.y + r.height / 2);
    frames(30);
    EXPECT_EQ(btn->up1->color, 0x666666u);
    // The label is a separate batch above the pill, so the darkening of up1 does not reach it.
    EXPECT_EQ(btn->text_qb->run().quads()[0].tint, 0xFFFFFFu);
    end(1, r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(clicks, 1);
}

// On a sharper screen the label and the pill get more texels a unit, and keep their size.
TEST_F(ButtonTest, TextButtonsFollowTheArtScaleAndKeepTheirSize) {
    prepare();
    Logic& g = *logic;
    auto made = [&](int detail) {
        // The detail is read while the button is made, so it has to be set first.
        g.buttons.label_detail = detail;
        auto made_btn = std::make_shared<Button>();
        g.buttons.makeTextBtn(made_btn, g.display.settings_layer, "OK", {.height = 40});
        return made_btn;
    };
    const auto two = made(2), three = made(3);
    // 180 texels at three a unit are 60 units, the same height as 120 texels at two a unit.
    EXPECT_EQ(three->bm->height(), 3 * 40 + 60) << "the pill and its margin at one and a half times the texels";
    EXPECT_NEAR(three->ii->width(), two->ii->width(), 1);
    EXPECT_NEAR(three->ii->height(), two->ii->height(), 1e-9);
    const Rect a = two->text_qb->bounds(two->holder.get()), b = three->text_qb->bounds(three->holder.get());
    EXPECT_NEAR(b.width, a.width, 1);
    EXPECT_NEAR(b.height, a.height, 1);
    const int texels2 = two->text_qb->texture()->width(), texels3 = three->text_qb->texture()->width();
    EXPECT_NEAR(texels3, 1.5 * texels2, 4) << "the label's texels grow with the scale";
}

} // namespace kv
