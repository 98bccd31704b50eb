#pragma once

#include "game/Logic.h"
#include "platform/store/Store.h"
#include "support/TestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace kv::test {

// A controller on a virtual clock with its main-thread queue in hand, no window and no GPU.
struct LogicFixture : ::testing::Test {
    VirtualClock clock{1767225600000.0};
    Random random{1};
    Stage stage{clock, random};
    TempDir dir;
    std::vector<std::function<void()>> tasks;
    std::unique_ptr<Logic> logic;

    void SetUp() override {
        stage.dataDir = dir.path();
        stage.post = [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
    }

    // Builds the controller and lets the display root announce itself, as the first frames do.
    void build() {
        logic = std::make_unique<Logic>(stage, true, true, false, true);
        runTasks();
    }
    void runTasks() {
        auto pending = std::move(tasks);
        tasks.clear();
        for (auto& task : pending) task();
    }
    // One displayed frame, `ms` after the previous one.
    void frame(double ms = 1000.0 / 60) {
        clock.advance(ms);
        logic->gpu->frame();
    }
    void frames(int n, double ms = 1000.0 / 60) {
        for (int i = 0; i < n; ++i) frame(ms);
    }
    // A seeded autopilot match from its start, `rounds` stretches of 25 frames: after each one
    // `look` sees every snake, with the stretch's number. Ends at the first fatal failure.
    void eachSnakeOfAMatch(int rounds, const std::function<void(Snake&, int)>& look) {
        build();
        frames(8);
        logic->autopilot = true;
        logic->startMatch();
        for (int round = 0; round < rounds; ++round) {
            frames(25);
            for (const auto& s : logic->state.snakes) {
                look(*s, round);
                if (HasFatalFailure()) return;
            }
        }
    }
    // What the file of the store "game" holds under `key`, as the next run would read it.
    std::string storedOnDisk(const char* key) const {
        auto store = Store::open(dir.path(), "game");
        const nlohmann::json* value = store ? store->get(key) : nullptr;
        return value && value->is_string() ? value->get<std::string>() : "";
    }
};

} // namespace kv::test
