// One full frame of a busy match: a 400-point (or 1000-point) player among fourteen computer snakes
// on circles around it, with the display root and all art in place. `redrawFrame` is the world
// step plus the redraw into the batches (no GL) and reports the quads the frame hands to the
// renderer; `layBodies` is the body layout of such a frame alone; `glFrame` adds the GL frame as
// the game draws it (see there) at 1280 x 720 and 1920 x 1080 and reports its draw calls, samples
// per pixel and the processor time all threads spent per frame. `yardstick` is fixed processor work (Yardstick.h) to read the others against.
#include "../tests/game/match/Scene.h"
#include "FixedMatch.h"
#include "Yardstick.h"

#include "game/Logic.h"
#include "platform/app/App.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/display/GlRenderer.h"
#include "platform/display/Quads.h"
#include "platform/display/Root.h"
#include "platform/stage/Stage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using kv::test::CirclingScene;

struct BusyMatch {
    kv::VirtualClock clock{1767225600000.0};
    kv::Random random{1};
    kv::Stage stage{clock, random};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kv_bench_frame";
    std::vector<std::function<void()>> tasks;
    std::unique_ptr<kv::Logic> logic;

    explicit BusyMatch(int width = 1280, int height = 720) {
        std::filesystem::create_directories(dir);
        stage.dataDir = dir;
        stage.stageWidth = stage.screenWidth = width;
        stage.stageHeight = stage.screenHeight = height;
        stage.post = [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
        logic = std::make_unique<kv::Logic>(stage, true, true, false, true);
        for (auto& task : std::exchange(tasks, {})) task(); // the display root and the art
        for (int i = 0; i < 8; ++i) frame();
        start();
    }
    ~BusyMatch() { std::filesystem::remove_all(dir); }

    void start() {
        logic->dead_mtm = -1;
        logic->playing = false;
        logic->startMatch();
        CirclingScene::place(logic->world, logic->state, 400);
    }
    void frame() {
        if (logic->state.snake && !logic->state.snake->dead) CirclingScene::keepSteady(logic->state);
        clock.advance(1000.0 / 60);
        logic->gpu->frame();
        if (!logic->single_player && logic->dead_mtm == -1) start();
    }
    size_t quads() {
        kv::QuadList list;
        kv::collect(logic->gpu->root(), list);
        return list.quads.size();
    }
};

// The world step and the redraw into the batches of a match frame, replayed from the same state
// every iteration (FixedMatch.h): a restart and a few untimed frames, then 30 timed frames.
// `quads/frame` is what the timed frames hand to the renderer and `quad_drift` the spread of the
// per-iteration totals (0: every iteration drew the same); `median_us` is the median over all
// timed frames, beside the yardstick measured in the same run.
void redrawFrame(benchmark::State& state) {
    constexpr int kWarm = 10, kTimed = 30;
    kv::bench::FixedMatch m(static_cast<int>(state.range(0)), true, "kv_bench_frame");
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations) * kTimed);
    size_t quads = 0, least = SIZE_MAX, most = 0;
    long frames = 0;
    kv::QuadList list; // kept, so that counting a frame's quads grows nothing once warmed up
    // One untimed round first: it grows the pools and the batches, and leaves the state every
    // later round starts from.
    m.restart();
    for (int i = 0; i < kWarm + kTimed; ++i) m.frame();
    for (auto _ : state) {
        state.PauseTiming();
        m.restart();
        for (int i = 0; i < kWarm; ++i) m.frame();
        size_t drawn = 0;
        state.ResumeTiming();
        for (int i = 0; i < kTimed; ++i) {
            samples.push_back(kv::bench::timeUs([&] { m.frame(); }));
            state.PauseTiming();
            kv::collect(m.logic->gpu->root(), list);
            drawn += list.quads.size();
            state.ResumeTiming();
        }
        quads += drawn;
        least = std::min(least, drawn);
        most = std::max(most, drawn);
        frames += kTimed;
    }
    state.counters["quads/frame"] = static_cast<double>(quads) / static_cast<double>(frames);
    state.counters["quad_drift"] = static_cast<double>(most - least);
    state.counters["snakes"] = static_cast<double>(m.logic->state.snakes.size());
    kv::bench::reportAgainstYardstick(state, samples);
}
BENCHMARK(redrawFrame)->Arg(400)->Arg(1000)->Iterations(60)->Unit(benchmark::kMicrosecond);

// The body layout alone: every snake of a warmed-up redrawFrame match laid out again into its
// segments, as the last frame's view left them. `segments` is the segments laid per round.
void layBodies(benchmark::State& state) {
    kv::bench::FixedMatch m(static_cast<int>(state.range(0)), true, "kv_bench_layout");
    m.restart();
    for (int i = 0; i < 20; ++i) m.frame();
    std::vector<double> samples;
    long laid = 0, rounds = 0;
    for (auto _ : state) {
        samples.push_back(kv::bench::timeUs([&] {
            for (const auto& s : m.logic->state.snakes) {
                m.logic->renderer.layBodySegments(*s);
                laid += m.logic->images.sgp;
            }
        }));
        ++rounds;
    }
    state.counters["segments"] = static_cast<double>(laid) / static_cast<double>(rounds);
    kv::bench::reportAgainstYardstick(state, samples);
}
BENCHMARK(layBodies)->Arg(400)->Arg(1000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The GL frame as the game draws it: a context opened the way a headless game opens its own
// (off-screen window, the game's choice of multisampling for this renderer, its cap on a software
// rasteriser's threads), the frame rendered and then waited for, as a headless frame is. Timing
// starts once the menu has faded out.
// Processor time of every thread of this process so far, in milliseconds: the software
// rasteriser's threads share a loaded machine with others, and their total work per frame varies
// less with that load than the wall-clock frame time does.
double processCpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

void glFrame(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    kv::App app;
    kv::AppOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    if (std::string error; !app.open(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BusyMatch m(width, height);
    // A match, not the menu fading out over it: the menu's pictures would add a screen of fill.
    while (m.logic->jcfr < 1) m.frame();
    kv::GlRenderer renderer; // made after the context, gone before it
    long calls = 0, frames = 0;
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        m.frame();
        renderer.render(m.logic->gpu->root(), width, height);
        renderer.readPixels(1, 1); // waits until the frame is really drawn
        calls += renderer.drawCalls();
        ++frames;
    }
    state.counters["cpu_ms/frame"] = (processCpuMs() - cpuStart) / static_cast<double>(frames);
    state.counters["draw_calls/frame"] = static_cast<double>(calls) / static_cast<double>(frames);
    state.counters["samples"] = app.multisample();
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(glFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

void yardstick(benchmark::State& state) { kv::bench::yardstickRounds(state); }
BENCHMARK(yardstick);

} // namespace
