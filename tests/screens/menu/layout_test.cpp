#include "render/art/Pictures.h"
#include "screens/menu/MenuFixture.h"

namespace kv {

using test::MenuFixture;

namespace {

struct LayoutTest : MenuFixture {
    // The game started afresh on a stage of w x h pixels.
    void restartAt(int w, int h) {
        stage.stageWidth = w;
        stage.stageHeight = h;
        restart();
    }
    // Where everything the layout places ended up, in logical units of the top-left frame.
    std::vector<Rect> placed() const {
        const Logic& g = *logic;
        std::vector<Rect> rects;
        for (const auto& btn : {g.menu.offlinebtn, g.menu.gamecenterbtn, g.menu.skinbtn, g.menu.settingsbtn,
                                g.chooser.prevskinbtn, g.chooser.nextskinbtn, g.chooser.skinokbtn,
                                g.settings.settingsokbtn})
            rects.push_back(btn->ii->bounds(nullptr));
        // The badge pulses, so its place is its centre.
        rects.push_back({g.menu.alert_ii->x, g.menu.alert_ii->y, 0, 0});
        for (const Node* node : {static_cast<const Node*>(g.menu.lbg_ii.get()),
                                 static_cast<const Node*>(g.settings.sbg_ii.get()),
                                 static_cast<const Node*>(g.images.boost_ii.get())})
            rects.push_back(node->bounds(nullptr));
        // The box is drawn at the screen's detail, its edge texel differs: its centre counts.
        const Rect box = g.menu.nick.nick_input_mc->bounds(nullptr);
        rects.push_back({box.x + box.width / 2, box.y + box.height / 2, 0, 0});
        return rects;
    }
};

void expectSameRects(const std::vector<Rect>& a, const std::vector<Rect>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-6) << what << " #" << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-6) << what << " #" << i;
        EXPECT_NEAR(a[i].width, b[i].width, 1e-6) << what << " #" << i;
        EXPECT_NEAR(a[i].height, b[i].height, 1e-6) << what << " #" << i;
    }
}

} // namespace

TEST_F(LayoutTest, ExampleScreensGiveTheirLogicalSizeAndTheMenuKeepsToTheCorners) {
    struct Case {
        int w, h;
        double ww;
        int mww, mww2, mhh2;
    };
    const Case cases[] = {{1920, 1080, 853.333333, 854, 427, 240}, {1280, 720, 853.333333, 854, 427, 240},
                          {2220, 1080, 986.666666, 987, 494, 240}, {1024, 768, 640, 640, 320, 240},
                          {800, 480, 800, 800, 400, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        stage.stageWidth = c.w;
        stage.stageHeight = c.h;
        restart();
        const Logic& g = *logic;
        EXPECT_NEAR(g.display.force_game_scale, 480.0 / c.h, 1e-12);
        EXPECT_NEAR(g.display.ww, c.ww, 1e-5);
        EXPECT_EQ(g.display.mww, c.mww);
        EXPECT_EQ(g.display.mww2, c.mww2);
        EXPECT_EQ(g.display.mhh2, c.mhh2);
        EXPECT_EQ(g.display.all_layer->x, c.mww2);

        // Edges of the screen in the top-left frame; on an odd width the exact half and the
        // rounded-up half differ by half a unit.
        const double left = c.mww2 - c.mww / 2.0, right = c.mww2 + c.mww / 2.0;
        const Rect skin = g.menu.skinbtn->ii->bounds(nullptr), privacy = g.menu.gamecenterbtn->ii->bounds(nullptr);
        const Rect play = g.menu.offlinebtn->ii->bounds(nullptr), gear = g.menu.settingsbtn->ii->bounds(nullptr);
        EXPECT_NEAR(skin.x, left + 8, 1e-9);
        EXPECT_NEAR(skin.bottom(), 472, 1e-9);
        EXPECT_NEAR(privacy.right(), right - 8, 1e-9);
        EXPECT_NEAR(privacy.bottom(), 472, 1e-9);
        EXPECT_NEAR(gear.right(), right - 8, 1e-9);
        EXPECT_NEAR(gear.y, 8, 1e-9);
        EXPECT_NEAR(play.x + play.width / 2, c.mww2, 1e-9);
        EXPECT_NEAR(play.y, 240 + 15, 1e-9);
        // The badge sits on the settings button's top-right corner.
        EXPECT_NEAR(g.menu.alert_ii->x, c.mww / 2.0 - 24, 1e-9);
        EXPECT_NEAR(g.menu.alert_ii->y, 24 - 240, 1e-9);

        // The menu background overreaches every edge by 10 units.
        const Rect bg = g.menu.lbg_ii->bounds(nullptr);
        EXPECT_NEAR(bg.x, -10, 1e-6);
        EXPECT_NEAR(bg.y, -10, 1e-6);
        EXPECT_NEAR(bg.width, c.mww + 20, 1e-6);
        EXPECT_NEAR(bg.height, 500, 1e-6);

        // The nickname box keeps its logical size on the pixel overlay: 230 x 50 units, centred,
        // 20 units above the centre.
        const Rect box = pixels(*g.menu.nick.nick_input_mc);
        const double unit = c.h / 480.0;
        EXPECT_NEAR(box.x + box.width / 2, c.w / 2.0, unit);
        EXPECT_NEAR(box.y + box.height / 2, c.h / 2.0 - 20 * unit, unit);
        EXPECT_NEAR(box.width / unit, 230, 2);
        EXPECT_NEAR(box.height / unit, 50, 2);

        // The overlay's text: leaderboard column top-right, length lines bottom-left.
        EXPECT_EQ(g.images.highscore_batch->x, c.mww2 - 183);
        EXPECT_EQ(g.images.highscore_batch->y, -240);
        EXPECT_EQ(g.images.length_batch->x, -c.mww2);
        EXPECT_EQ(g.images.length_batch->y, 240);
    }
}

TEST_F(LayoutTest, FullHdAndHdScreensShareOneLayout) {
    stage.stageWidth = 1920;
    stage.stageHeight = 1080;
    prepare();
    const auto full = placed();
    stage.stageWidth = 1280;
    stage.stageHeight = 720;
    restart();
    expectSameRects(placed(), full, "1280x720 against 1920x1080");
}

TEST_F(LayoutTest, OnATabletTheBoostButtonSitsBesideTheMinimapAt152By120) {
    stage.stageWidth = 1024;
    stage.stageHeight = 768;
    prepare();
    EXPECT_EQ(logic->controls.bsx, 152);
    EXPECT_EQ(logic->controls.bsy, 120);
    EXPECT_EQ(logic->images.boost_ii->x, 152);
    EXPECT_EQ(logic->images.boost_ii->y, 120);
}

namespace {

bool inside(const Rect& r, const Rect& area) {
    const double slack = 1e-6;
    return r.x >= area.x - slack && r.y >= area.y - slack && r.right() <= area.right() + slack &&
           r.bottom() <= area.bottom() + slack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Every rectangle lies inside `area` and none overlaps another.
void expectApart(const std::vector<std::pair<const char*, Rect>>& placed, const Rect& area) {
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, r] = placed[i];
        EXPECT_GT(r.width, 0) << name;
        EXPECT_TRUE(inside(r, area)) << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(overlap(r, placed[j].second)) << name << " over " << placed[j].first;
    }
}

struct Size {
    int w, h;
    int view_y, view_h; // the part of the stage the screen covers
};

// Wide, 4:3 and portrait: the portrait stage shows the 4:3 screen in a band across its middle.
const Size kSizes[] = {{1600, 900, 0, 900}, {960, 540, 0, 540}, {1024, 768, 0, 768}, {540, 960, 277, 405}};

} // namespace

TEST_F(LayoutTest, AResizeInTheMenuLaysItOutAgainAtTheNewSize) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        prepare();
        stage.stageWidth = size.w;
        stage.stageHeight = size.h;
        stage.resize();
        tick();
        const Logic& g = *logic;
        EXPECT_EQ(g.display.view_y, size.view_y);
        EXPECT_EQ(g.display.view_h, size.view_h);
        EXPECT_NEAR(g.display.hh, 480, 1e-9);
        EXPECT_GE(g.display.ww, 640 - 1e-9);
        const Rect view{0, static_cast<double>(size.view_y), static_cast<double>(size.w), static_cast<double>(size.view_h)};
        expectApart({{"skin", pixels(*g.menu.skinbtn->ii)},
                     {"privacy", pixels(*g.menu.gamecenterbtn->ii)},
                     {"play", pixels(*g.menu.offlinebtn->ii)},
                     {"settings", pixels(*g.menu.settingsbtn->ii)},
                     {"nickname", pixels(*g.menu.nick.nick_input_mc)}},
                    view);
        // The corners are the new screen's: skin bottom-left, settings top-right.
        const double unit = size.view_h / 480.0;
        EXPECT_NEAR(pixels(*g.menu.skinbtn->ii).x, 8 * unit, 1e-6);
        EXPECT_NEAR(pixels(*g.menu.settingsbtn->ii).right(), size.w - 8 * unit, unit);

        // And the buttons take taps where they are now drawn.
        tap(g.menu.settingsbtn);
        EXPECT_TRUE(g.settings.settings_shown);
        tick(30);
        expectApart({{"arrow", pixels(*g.settings.sfabtn->ii)},
                     {"classic", pixels(*g.settings.sffbtn->ii)},
                     {"joystick", pixels(*g.settings.sfjbtn->ii)},
                     {"ok", pixels(*g.settings.settingsokbtn->ii)}},
                    view);
        logic.reset();
    }
}

namespace {

// 16:9, 4:3 and the small 5:3 phone.
const Size kShapes[] = {{1280, 720, 0, 720}, {1024, 768, 0, 768}, {800, 480, 0, 480}};

Rect viewOf(const Size& size) {
    return {0, static_cast<double>(size.view_y), static_cast<double>(size.w), static_cast<double>(size.view_h)};
}

// A rectangle grown by `by` on every side.
Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

} // namespace

// The logo, large before the first match and small after it, keeps clear of the settings button
// and the other buttons; the badge at the top of its pulse stays on the screen and off the
// settings caption.
TEST_F(LayoutTest, AtEachShapeTheLogoButtonsAndBadgeKeepApart) {
    for (const Size& size : kShapes) {
        for (bool small : {false, true}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + (small ? " small logo" : ""));
            restartAt(size.w, size.h);
            Logic& g = *logic;
            if (small) g.menu.placeSmallLogo();
            expectApart({{"logo", pixels(*g.menu.logo_ii)},
                         {"settings", pixels(*g.menu.settingsbtn->ii)},
                         {"play", pixels(*g.menu.offlinebtn->ii)},
                         {"skin", pixels(*g.menu.skinbtn->ii)},
                         {"privacy", pixels(*g.menu.gamecenterbtn->ii)},
                         {"nickname", pixels(*g.menu.nick.nick_input_mc)}},
                        viewOf(size));

            g.menu.alert_ii->scaleX = g.menu.alert_ii->scaleY = 0.52; // the pulse's largest
            // The badge's picture has room for the whole reach of its glow; what it draws is the
            // middle 84 units, the disc and the glow's bright part.
            const Rect picture = pixels(*g.menu.alert_ii);
            const double drawn = picture.width * 84 / g.menu.alert_ii->texture().width();
            const Rect badge{picture.x + (picture.width - drawn) / 2, picture.y + (picture.height - drawn) / 2, drawn, drawn};
            const Rect button = pixels(*g.menu.settingsbtn->ii);
            const double k = button.width / g.menu.settingsbtn->ii->width() * g.menu.settingsbtn->ii->scaleX;
            const Rect box = menuCaption(Caption::Settings).box;
            const Rect caption{button.x + button.width / 2 + box.x * k, button.y + button.height / 2 + box.y * k,
                               box.width * k, box.height * k};
            expectApart({{"badge", badge}, {"settings caption", caption}}, viewOf(size));
        }
    }
}

// The three tiles are of one size, evenly spaced, apart from each other and from OK, and on the
// screen, over the backdrop.
TEST_F(LayoutTest, AtEachShapeTheSettingsTilesAreOfOneSizeAndEvenlySpaced) {
    for (const Size& size : kShapes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        restartAt(size.w, size.h);
        const Logic& g = *logic;
        const Rect arrow = pixels(*g.settings.sfabtn->ii), classic = pixels(*g.settings.sffbtn->ii), joystick = pixels(*g.settings.sfjbtn->ii);
        for (const Rect& r : {classic, joystick}) {
            EXPECT_NEAR(r.width, arrow.width, 1e-6);
            EXPECT_NEAR(r.height, arrow.height, 1e-6);
            EXPECT_NEAR(r.y, arrow.y, 1e-6);
        }
        EXPECT_NEAR(classic.x - arrow.right(), joystick.x - classic.right(), 1e-6);
        EXPECT_NEAR(classic.x + classic.width / 2, size.w / 2.0, size.view_h / 480.0); // half a unit on an odd width
        expectApart({{"arrow", arrow}, {"classic", classic}, {"joystick", joystick}, {"ok", pixels(*g.settings.settingsokbtn->ii)}},
                    viewOf(size));
        EXPECT_TRUE(inside(viewOf(size), pixels(*g.settings.sbg_ii)));
    }
}

// The arrows, the skin's number, the preview and OK keep apart, and all of it on the screen.
TEST_F(LayoutTest, AtEachShapeTheChooserArrowsNumberPreviewAndOkKeepApart) {
    for (const Size& size : kShapes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        restartAt(size.w, size.h);
        const Logic& g = *logic;
        tap(g.menu.skinbtn);
        ASSERT_GT(tickUntil([&] { return g.chooser.cska == 1 && g.jcfr == 1; }), 0);
        // The preview's body as drawn, with the tail's whole swing.
        const Rect preview = grown(pixels(*g.display.snake_batch), 15 * size.view_h / 480.0);
        ASSERT_GT(g.chooser.skin_number_batch->numQuads(), 0);
        expectApart({{"previous", pixels(*g.chooser.prevskinbtn->ii)},
                     {"next", pixels(*g.chooser.nextskinbtn->ii)},
                     {"number", pixels(*g.chooser.skin_number_batch)},
                     {"preview", preview},
                     {"ok", pixels(*g.chooser.skinokbtn->ii)}},
                    viewOf(size));
    }
}

TEST_F(LayoutTest, AResizeDuringAMatchMovesTheOverlayAndKeepsTheSnakeCentred) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        prepare();
        tap(logic->menu.offlinebtn);
        tick(150); // the leaderboard is written after 1800 ms
        stage.stageWidth = size.w;
        stage.stageHeight = size.h;
        stage.resize();
        tick();
        const Logic& g = *logic;
        ASSERT_TRUE(g.state.snake);
        ASSERT_EQ(g.jcfr, 1);
        const Rect view{0, static_cast<double>(size.view_y), static_cast<double>(size.w), static_cast<double>(size.view_h)};
        expectApart({{"leaderboard", pixels(*g.images.highscore_batch)},
                     {"length", pixels(*g.images.length_batch)},
                     {"boost", pixels(*g.images.boost_ii)},
                     {"move controls", pixels(*g.images.flippa_ii)}},
                    view);
        EXPECT_TRUE(inside(pixels(*g.images.minimap_ii), view));
        // The player's snake is at the camera's centre, and the camera's centre is the stage's.
        EXPECT_EQ(g.display.view_xx, g.state.snake->xx);
        EXPECT_EQ(g.display.view_yy, g.state.snake->yy);
        EXPECT_NEAR(g.display.all_layer->x / g.display.force_game_scale, size.w / 2.0, 1 / g.display.force_game_scale);
        EXPECT_NEAR(g.display.all_layer->y / g.display.force_game_scale + g.display.view_y, size.h / 2.0,
                    1 / g.display.force_game_scale);
        // The marker keeps to the minimap.
        tick();
        EXPECT_TRUE(inside(pixels(*g.images.myloc_ii), pixels(*g.images.minimap_ii)));
        logic.reset();
    }
}

TEST_F(LayoutTest, ABackToTheFirstSizeGivesTheStartUpLayoutBack) {
    prepare();
    const auto before = placed();
    stage.stageWidth = 480;
    stage.stageHeight = 800;
    stage.resize();
    tick(3);
    stage.stageWidth = 800;
    stage.stageHeight = 480;
    stage.resize();
    tick(3);
    expectSameRects(placed(), before, "after a rotation and back");
}

TEST_F(LayoutTest, APhoneIsUnderSevenInchesOnItsLongerSide) {
    struct Case {
        int w, h;
        double dpi;
        bool phone;
    };
    const Case cases[] = {{2070, 1080, 300, true}, {2100, 1080, 300, false}, {1080, 2070, 300, true},
                          {1080, 2100, 300, false}, {2560, 1600, 160, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isPhone(c.w, c.h, c.dpi), c.phone) << c.w << "x" << c.h << " at " << c.dpi;
        stage.screenWidth = c.w;
        stage.screenHeight = c.h;
        stage.dpi = c.dpi;
        build();
        EXPECT_EQ(logic->bsep, c.phone ? 8.5 : 6.5) << c.w << "x" << c.h;
        logic.reset();
    }
}

TEST_F(LayoutTest, InTheBackgroundNoFrameWorkRunsAndDrawingResumesOnReturn) {
    prepare();
    tap(logic->menu.offlinebtn);
    tick(5);
    const double jcfr = logic->jcfr, x = logic->state.snake->xx, fr = logic->fr;
    ASSERT_GT(jcfr, 0);
    ASSERT_LT(jcfr, 1);

    stage.deactivate();
    EXPECT_TRUE(logic->rendering_paused);
    EXPECT_FALSE(logic->gpu->started());
    tick(30);
    EXPECT_EQ(logic->jcfr, jcfr);
    EXPECT_EQ(logic->state.snake->xx, x);
    EXPECT_EQ(logic->fr, fr);

    stage.activate();
    EXPECT_FALSE(logic->rendering_paused);
    tick();
    EXPECT_GT(logic->jcfr, jcfr);
    EXPECT_NE(logic->state.snake->xx, x);
}

} // namespace kv
