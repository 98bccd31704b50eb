#pragma once

#include "game/logic/LogicFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kv::test {

// A built controller past its first eight frames on a stage 480 pixels high (pixels are logical
// units), whose sounds and outward calls of the screens are recorded in the order they come.
// Frames are 16 ms long: two ticks of the frame clock outside a match.
struct ScreensFixture : LogicFixture {
    static constexpr double kFrameMs = 16;

    std::vector<std::string> calls;

    void SetUp() override {
        LogicFixture::SetUp();
        stage.stageWidth = 800;
        stage.stageHeight = 480;
    }

    void prepare() {
        build();
        Logic& g = *logic;
        g.playSound = [this](const std::string& name) { calls.push_back(name); };
        g.startMusic = [this] { calls.push_back("music"); };
        g.stopMusic = [this] { calls.push_back("stop music"); };
        g.prepareMenuReturn = [this] { calls.push_back("menu back"); };
        g.showAd = [this] { calls.push_back("ad"); };
        g.reportScore = [this](bool, double) { calls.push_back("score"); };
        g.settings.nicknameOnOverlay = [this](bool on) { calls.push_back(on ? "nickname on" : "nickname off"); };
        g.settings.nicknameAlpha = [this](double alpha) { nicknameAlpha = alpha; };
        tick(8);
    }

    void tick(int n = 1) { frames(n, kFrameMs); }

    // Runs frames until `done` holds, at most `limit` of them; the number run, or -1.
    template <class Done> int tickUntil(Done done, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            tick();
            if (done()) return n;
        }
        return -1;
    }

    // A tap in the middle of the button's hit area.
    void tap(const std::shared_ptr<Button>& btn, int64_t id = 1) {
        const Rect r = btn->ii->bounds(nullptr);
        tapAt(r.x + r.width / 2, r.y + r.height / 2, id);
    }
    void tapAt(double x, double y, int64_t id = 1) {
        stage.touchBegin(StageTouch{id, static_cast<float>(x), static_cast<float>(y)});
        stage.touchEnd(StageTouch{id, static_cast<float>(x), static_cast<float>(y)});
    }

    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    // Stores a value as an earlier run would have left it.
    void storeBeforeStart(const std::string& key, const std::string& value) {
        auto store = Store::open(dir.path(), "game");
        store->set(key, value);
        ASSERT_TRUE(store->flush());
    }

    double nicknameAlpha = 1;
};

} // namespace kv::test
