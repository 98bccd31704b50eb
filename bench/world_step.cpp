// One match frame's world step (no drawing: the controller has no display root here) with a
// player of 2, 100, 400 or 1000 points among fourteen computer-sized snakes placed on circles
// around it. Every iteration replays the same frames of the same scene (FixedMatch.h), so the
// figures do not drift with the iteration count; each is reported beside the yardstick of
// Yardstick.h measured in the same run (`x_yardstick`). `allocs/frame` counts operator new calls
// in the timed frames.
#include "FixedMatch.h"
#include "Yardstick.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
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

using kv::bench::FixedMatch;
using kv::test::CirclingScene;

constexpr int kWarmFrames = 10; // untimed after each restart: the first frames lay things out
constexpr int kTimedFrames = 30;

// The whole world step of a match frame: the computer snakes' own steering bends them off their
// circles, so some die and are born within the timed frames, the same ones every iteration.
// `median_us` is the median over every timed frame.
void matchFrame(benchmark::State& state) {
    FixedMatch m(static_cast<int>(state.range(0)), false, "kv_bench_world_step");
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations) * kTimedFrames);
    long allocs = 0, frames = 0;
    // One untimed round first: it grows the pools and leaves the state every later round starts
    // from.
    m.restart();
    for (int i = 0; i < kWarmFrames + kTimedFrames; ++i) m.frame();
    for (auto _ : state) {
        state.PauseTiming();
        m.restart();
        for (int i = 0; i < kWarmFrames; ++i) m.frame();
        state.ResumeTiming();
        const long before = allocations.load();
        for (int i = 0; i < kTimedFrames; ++i) samples.push_back(kv::bench::timeUs([&] { m.frame(); }));
        allocs += allocations.load() - before;
        frames += kTimedFrames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["snakes"] = static_cast<double>(m.logic->state.snakes.size());
    kv::bench::reportAgainstYardstick(state, samples);
}

// Speeds, motion and collision tests of the fifteen snakes kept on their circles: the steady
// state the allocation test checks.
void steadyMotion(benchmark::State& state) {
    FixedMatch m(static_cast<int>(state.range(0)), false, "kv_bench_world_step");
    m.restart();
    kv::Logic& g = *m.logic;
    const auto step = [&] {
        CirclingScene::keepSteady(g.state);
        m.clock.advance(1000.0 / 60);
        g.advanceClock();
        g.world.updateSpeeds();
        g.world.stepSnakes();
    };
    for (int i = 0; i < 3000; ++i) step(); // the pool and the segment room grow to size
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    const long before = allocations.load();
    for (auto _ : state) samples.push_back(kv::bench::timeUs(step));
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["snakes"] = static_cast<double>(g.state.snakes.size());
    kv::bench::reportAgainstYardstick(state, samples);
}

} // namespace

BENCHMARK(matchFrame)->Arg(2)->Arg(100)->Arg(400)->Arg(1000)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(steadyMotion)->Arg(2)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);
