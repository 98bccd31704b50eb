// One match frame's world step (no drawing: the controller has no display root here) with a
// player of 2, 100 or 400 points among fourteen computer-sized snakes placed on circles around
// it. `allocs/frame` counts operator new calls in the timed frames.
#include "../tests/game/match/Scene.h"

#include "game/Logic.h"

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/stage/Stage.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {
std::atomic<long> allocations{0};

void* counted(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using kv::test::CirclingScene;

struct Match {
    kv::VirtualClock clock{1767225600000.0};
    kv::Random random{1};
    kv::Stage stage{clock, random};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kv_bench_world_step";
    std::unique_ptr<kv::Logic> logic;
    int playerPoints;

    explicit Match(int points) : playerPoints(points) {
        std::filesystem::create_directories(dir);
        stage.dataDir = dir;
        stage.post = [](std::function<void()>) {}; // no display root: nothing is drawn
        logic = std::make_unique<kv::Logic>(stage, true, true, false, true);
        logic->world.buildLookupTables();
        start();
    }
    ~Match() { std::filesystem::remove_all(dir); }

    void start() {
        logic->dead_mtm = -1;
        logic->playing = false;
        logic->startMatch();
        CirclingScene::place(logic->world, *logic, playerPoints);
    }
    bool over() const { return !logic->snake || logic->snake->dead; }
    void frame() {
        CirclingScene::keepSteady(*logic);
        clock.advance(1000.0 / 60);
        logic->onFrame();
    }
};

// The whole world step of a match frame: the computer snakes' own steering bends them off their
// circles, so they die and are born as in a match; a match whose player died starts again
// (untimed).
void matchFrame(benchmark::State& state) {
    Match m(static_cast<int>(state.range(0)));
    long restarts = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        if (m.over()) {
            state.PauseTiming();
            m.start();
            ++restarts;
            state.ResumeTiming();
        }
        m.frame();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["restarts"] = static_cast<double>(restarts);
}

// Speeds, motion and collision tests of the fifteen snakes kept on their circles: the steady
// state the allocation test checks.
void steadyMotion(benchmark::State& state) {
    Match m(static_cast<int>(state.range(0)));
    kv::Logic& g = *m.logic;
    const auto step = [&] {
        CirclingScene::keepSteady(g);
        m.clock.advance(1000.0 / 60);
        g.advanceClock();
        g.world.updateSpeeds();
        g.world.stepSnakes();
    };
    for (int i = 0; i < 3000; ++i) step(); // the pool and the easing records grow to size
    const long before = allocations.load();
    for (auto _ : state) step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["snakes"] = static_cast<double>(g.snakes.size());
}

} // namespace

BENCHMARK(matchFrame)->Arg(2)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(steadyMotion)->Arg(2)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
