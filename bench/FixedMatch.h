#pragma once

// A busy match that starts over from the same state for every measured stretch: the player of a
// given length at the centre of fourteen computer snakes on circles (tests' CirclingScene), the
// same seed, frame clock, periodic steps and leaderboard each time, so that every iteration
// replays the same frames and draws the same quads.
#include "../tests/game/match/Scene.h"

#include "game/Logic.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/stage/Stage.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv::bench {

struct FixedMatch {
    static constexpr uint64_t kSeed = 1;
    VirtualClock clock{1767225600000.0};
    Random random{kSeed};
    Stage stage{clock, random};
    std::filesystem::path dir;
    std::vector<std::function<void()>> tasks;
    std::unique_ptr<Logic> logic;
    int playerPoints;
    bool display;

    // With `withDisplay` the display root and all art are made, so that frames are drawn into
    // the batches; without it the frame is the world step alone.
    FixedMatch(int points, bool withDisplay, const std::string& name)
        : dir(std::filesystem::temp_directory_path() / name), playerPoints(points), display(withDisplay) {
        std::filesystem::create_directories(dir);
        stage.dataDir = dir;
        if (display) stage.post = [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
        else stage.post = [](std::function<void()>) {};
        logic = std::make_unique<Logic>(stage, true, true, false, true);
        if (display) {
            for (auto& task : std::exchange(tasks, {})) task();
            for (int i = 0; i < 8; ++i) {
                clock.advance(1000.0 / 60);
                logic->gpu->frame();
            }
        } else {
            logic->world.buildLookupTables();
        }
    }
    ~FixedMatch() {
        logic.reset();
        std::filesystem::remove_all(dir);
    }

    void restart() {
        Logic& g = *logic;
        random = Random{kSeed};
        g.dead_mtm = -1;
        g.playing = false;
        g.leaderboard.buildNames();
        g.startMatch();
        test::CirclingScene::place(g.world, g.state, playerPoints);
        const double now = clock.now();
        g.ltm = now;
        g.fr = g.lfr = g.fr2 = g.lfr2 = 0;
        g.lcfsbtm = g.lfhsutm = g.lspfmtm = now;
        g.bots.last_fake_snake_creation_tm = now;
        g.bots.allow_violence_after_tm = now;
    }

    void frame() {
        if (logic->state.snake && !logic->state.snake->dead) test::CirclingScene::keepSteady(logic->state);
        clock.advance(1000.0 / 60);
        if (display) logic->gpu->frame();
        else logic->onFrame();
    }
};

} // namespace kv::bench
