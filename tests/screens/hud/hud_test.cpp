#include "screens/menu/MenuFixture.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kv {

using test::MenuFixture;

namespace {

// Clear space the overlay keeps between any two of its parts, in logical units.
constexpr double kGap = 8;

using Part = std::pair<std::string, Rect>;

// How far apart two rectangles are along the axis that separates them most; below 0 they overlap.
double separation(const Rect& a, const Rect& b) {
    return std::max({b.x - a.right(), a.x - b.right(), b.y - a.bottom(), a.y - b.bottom()});
}

struct HudTest : MenuFixture {
    // A joystick match with the longest HUD words, its leaderboard and length lines drawn.
    void playUntilTheHudIsDrawn(bool flipped) {
        storeBeforeStart("control_mode", "3");
        storeBeforeStart("flipped_controls", flipped ? "yes" : "no");
        stage.language = "pt-BR";
        prepare();
        tap(logic->menu.offlinebtn);
        const int shown = tickUntil([&] {
            return logic->jcfr == 1 && logic->images.length_batch->numQuads() > 0 &&
                   logic->images.highscore_batch->numQuads() > 0;
        });
        ASSERT_GT(shown, 0) << "the HUD was never drawn";
    }

    // Every visible part of the match's overlay, in logical units of the top-left frame.
    std::vector<Part> overlay() const {
        const Logic& g = *logic;
        std::vector<Part> parts;
        const std::pair<const char*, const Node*> nodes[] = {
            {"minimap", g.images.minimap_ii.get()},       {"boost", g.images.boost_ii.get()},
            {"joystick", g.images.joystick_bg_ii.get()},  {"move controls", g.images.flippa_ii.get()},
            {"leaderboard", g.images.highscore_batch.get()}, {"length lines", g.images.length_batch.get()}};
        for (const auto& [name, node] : nodes)
            if (node->visible) parts.emplace_back(name, node->bounds(nullptr));
        return parts;
    }
};

} // namespace

TEST_F(HudTest, OverlayPartsKeepClearOfEachOtherAndOfTheEdgesFlippedOrNot) {
    struct Screen {
        int w, h;
    };
    for (const Screen s : {Screen{1280, 720}, Screen{1024, 768}, Screen{800, 480}}) {
        for (const bool flipped : {false, true}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (flipped ? " flipped" : ""));
            stage.stageWidth = s.w;
            stage.stageHeight = s.h;
            playUntilTheHudIsDrawn(flipped);
            const std::vector<Part> parts = overlay();
            ASSERT_EQ(parts.size(), 6u) << "every part of a joystick match is shown";
            for (size_t i = 0; i < parts.size(); ++i) {
                const Rect& r = parts[i].second;
                EXPECT_GE(r.x, 0) << parts[i].first;
                EXPECT_GE(r.y, 0) << parts[i].first;
                EXPECT_LE(r.right(), logic->display.mww) << parts[i].first;
                EXPECT_LE(r.bottom(), logic->display.mhh) << parts[i].first;
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_GE(separation(r, parts[j].second), kGap) << parts[i].first << " and " << parts[j].first;
            }
            logic.reset();
        }
    }
}

// The leaderboard, the length lines and the controls lie where the menu's buttons come back: the
// overlay fades out as the menu fades in after a death, and in as it zooms away at a match's start.
TEST_F(HudTest, TheOverlayGivesWayToTheMenu) {
    playUntilTheHudIsDrawn(false);
    Logic& g = *logic;
    tick(); // the overlay follows the menu's look of the frame before
    EXPECT_EQ(g.display.stats_layer->alpha, 1);
    g.endSinglePlayer();
    tick();
    EXPECT_EQ(g.display.stats_layer->alpha, 1) << "the end of the match shows on the overlay until the menu returns";
    ASSERT_GT(tickUntil([&] { return g.display.login_layer->alpha > 0.5; }), 0);
    tick();
    EXPECT_NEAR(g.display.stats_layer->alpha + g.display.login_layer->alpha, 1, 0.05);
    ASSERT_GT(tickUntil([&] { return g.dead_mtm == -1; }), 0);
    tick();
    EXPECT_EQ(g.display.stats_layer->alpha, 0) << "the menu is back";

    tap(g.menu.offlinebtn);
    ASSERT_GT(tickUntil([&] { return g.jcfr > 0.5; }), 0);
    tick();
    EXPECT_NEAR(g.display.stats_layer->alpha, g.jcfr, 0.05);
    ASSERT_GT(tickUntil([&] { return g.jcfr == 1; }), 0);
    tick();
    EXPECT_EQ(g.display.stats_layer->alpha, 1);
}

} // namespace kv
