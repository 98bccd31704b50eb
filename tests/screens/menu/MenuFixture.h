#pragma once

#include "game/logic/LogicFixture.h"
#include "platform/services/RecordingUrlOpener.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv::test {

// A built controller past its first eight frames, with the build's settings, text input, the
// browser, sounds and analytics events recorded. Frames are 16 ms long. Touches are in stage
// pixels; the stage is 800 x 480 unless a test sets another size before prepare().
struct MenuFixture : LogicFixture {
    static constexpr double kFrameMs = 16;

    std::map<std::string, std::string> settings;
    std::vector<std::string> sounds, events;
    std::vector<bool> textInput; // every switch of typing on or off
    RecordingUrlOpener urls;

    void SetUp() override {
        LogicFixture::SetUp();
        stage.stageWidth = 800;
        stage.stageHeight = 480;
        stage.urls = &urls;
        stage.setting = [this](const std::string& key) {
            auto it = settings.find(key);
            return it == settings.end() ? std::string() : it->second;
        };
        stage.textInputOn = [this](bool on) { textInput.push_back(on); };
    }

    void prepare() {
        build();
        logic->playSound = [this](const std::string& name) { sounds.push_back(name); };
        logic->logEvent = [this](const std::string& name) { events.push_back(name); };
        tick(8);
    }

    // The next start of the game on this device: the old controller's subscriptions go with it.
    void restart() {
        logic.reset();
        prepare();
    }

    void tick(int n = 1) { frames(n, kFrameMs); }
    // Frames until `done` holds, at most `limit`; the number run, or -1.
    template <class Done> int tickUntil(Done done, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            tick();
            if (done()) return n;
        }
        return -1;
    }

    // The hit area in stage pixels (the top-left frame scaled by the stage's pixels per unit,
    // from the corner of the part of the stage that the screen covers).
    Rect pixels(const Node& node) const {
        const Rect r = node.bounds(nullptr);
        const double k = 1 / logic->display.force_game_scale;
        return {r.x * k + logic->display.view_x, r.y * k + logic->display.view_y, r.width * k, r.height * k};
    }
    void tap(const std::shared_ptr<Button>& btn, int64_t id = 1) {
        const Rect r = pixels(*btn->ii);
        tapAt(r.x + r.width / 2, r.y + r.height / 2, id);
    }
    void tapAt(double x, double y, int64_t id = 1) {
        stage.touchBegin(StageTouch{id, static_cast<float>(x), static_cast<float>(y)});
        stage.touchEnd(StageTouch{id, static_cast<float>(x), static_cast<float>(y)});
    }
    // A tap in the middle of the nickname box.
    void tapNickname() {
        tapAt(stage.stageWidth / 2.0, stage.stageHeight / 2.0 - 20 / logic->display.force_game_scale);
    }
    // Escape or another key, as the window sends it.
    void press(const char* key) { stage.keyDown(key); }
    void typeText(const std::string& text) { stage.textInput(text); }

    int count(const std::vector<std::string>& list, const std::string& what) const {
        return static_cast<int>(std::count(list.begin(), list.end(), what));
    }
    bool nicknameOnOverlay() const {
        return logic->menu.nick.nick_input_mc->parent() == logic->menu.nick_overlay.get();
    }

    // Stores a value as an earlier run would have left it.
    void storeBeforeStart(const std::string& key, const std::string& value) {
        auto store = Store::open(dir.path(), "game");
        store->set(key, value);
        ASSERT_TRUE(store->flush());
    }
};

} // namespace kv::test
