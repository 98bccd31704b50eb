// Start-up as the player waits for it: the headless game from opening its (off-screen) window to
// the first frame of the menu, which is frame 2 (frame 1 shows the load screen while the menu
// is built), including the shutdown after it. Process start and library loading come before
// this (about 20 ms more on the machine the README names). Run with SDL_VIDEODRIVER=offscreen
// where there is no display. FirstStart is the process's first run, with nothing cached yet.
#include "driver/Driver.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void runToFirstMenuFrame(benchmark::State& state) {
    kv::log::setQuiet(true);
    const auto dir = std::filesystem::temp_directory_path() / "kelvora-bench-startup";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir); // a first start: no stores yet
        state.ResumeTiming();
        kv::Args args;
        args.headless = true;
        args.frames = 2;
        args.dataDir = dir.string();
        if (kv::runGame(args) != 0) state.SkipWithError("the game did not run");
    }
    std::filesystem::remove_all(dir);
}

void FirstStart(benchmark::State& state) { runToFirstMenuFrame(state); }
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

void LaterStarts(benchmark::State& state) { runToFirstMenuFrame(state); }
BENCHMARK(LaterStarts)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
