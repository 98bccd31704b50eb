#pragma once

#include "game/logic/LogicFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kv::test {

// A built controller past its first eight frames, with stand-in control images, recorded
// sounds and touches given in stage pixels. The stage is 480 pixels high unless a test changes
// it before prepare(), so pixels and logical units are the same.
struct InputFixture : LogicFixture {
    std::vector<std::string> sounds;

    void SetUp() override {
        LogicFixture::SetUp();
        stage.stageWidth = 800;
        stage.stageHeight = 480;
    }

    void prepare() {
        build();
        frames(8);
        Logic& g = *logic;
        for (auto* image : {&g.images.boost_ii, &g.images.joystick_bg_ii, &g.images.joystick_ii, &g.images.flippa_ii,
                            &g.images.minimap_ii, &g.images.myloc_ii}) {
            *image = picture(100, 100);
            g.display.stats_layer->addChild(*image);
        }
        g.playSound = [this](const std::string& name) { sounds.push_back(name); };
        g.controls.buildControls();
        g.controls.layoutControls();
    }

    // A match with the player's snake alive, in the given control mode.
    void startMatch(ControlMode mode) {
        logic->state.control_mode = mode;
        logic->startMatch();
        frame();
    }

    static std::shared_ptr<Image> picture(int w, int h) {
        return std::make_shared<Image>(TextureRegion(Texture::ofSize(w, h)));
    }

    // An image button of w x h units with its top-left corner at (x, y) of the top-left frame,
    // counting its clicks.
    std::shared_ptr<Button> button(double x, double y, int w, int h, int& clicks) {
        Logic& g = *logic;
        auto btn = g.buttons.makeImageBtn(g.display.login_layer, TextureRegion(Texture::ofSize(w, h)), 1);
        btn->ii->x = x - g.display.mww2;
        btn->ii->y = y - g.display.mhh2;
        btn->clicked = [&clicks] { ++clicks; };
        return btn;
    }

    void begin(int64_t id, double x, double y) { stage.touchBegin(touch(id, x, y)); }
    void move(int64_t id, double x, double y) { stage.touchMove(touch(id, x, y)); }
    void end(int64_t id, double x, double y) { stage.touchEnd(touch(id, x, y)); }
    void tap(int64_t id, double x, double y) {
        begin(id, x, y);
        end(id, x, y);
    }
    // Screen centre plus (dx, dy), in pixels of a 480-pixel stage.
    double cx(double dx) const { return logic->display.mww2 + dx; }
    double cy(double dy) const { return logic->display.mhh2 + dy; }

    static StageTouch touch(int64_t id, double x, double y) {
        return StageTouch{id, static_cast<float>(x), static_cast<float>(y)};
    }
};

} // namespace kv::test
