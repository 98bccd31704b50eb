#pragma once

// The yardstick the benchmarks report beside their own figures: processor work of a fixed size
// and of the kind a busy frame does (quads turned, scaled and placed, their corners written out
// and then read back under a parent's transform), written here on its own so that no change to
// the game's code moves it. A figure is best read as a ratio to it, measured in the same run: the
// machine is shared, and its speed changes from run to run.
// `reportAgainstYardstick` puts a benchmark's median beside the yardstick's, timed in this thread's
// processor time so that a preempted sample counts only its work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

namespace kv::bench {

// One round places kQuads quads of a 64-texel image, each turned a little further than the last
// and scaled by its place, into `placed`, then maps them all under a parent turn and scale into
// `drawn` with their colours premultiplied: float and integer arithmetic over a few hundred
// kilobytes, as a frame's batches and collection are.
class Yardstick {
public:
    static constexpr int kQuads = 2200;

    Yardstick() {
        placed_.resize(kQuads);
        drawn_.resize(kQuads);
    }

    void round(int number) {
        // A turn of about 0.003 per quad, stepped by rotating the last one: no trigonometry.
        const double stepC = 0.9999955, stepS = 0.0029999955;
        double c = 1, s = 0;
        for (int i = 0; i < kQuads; ++i) {
            const double scale = 0.45 + 0.0001 * (i % 97), x = i * 2.0 + number, y = i * 0.5;
            const double a = c * scale, b = s * scale;
            Placed& p = placed_[static_cast<size_t>(i)];
            const float tx = static_cast<float>(a * -32 + -b * -32 + x), ty = static_cast<float>(b * -32 + a * -32 + y);
            const float ax = static_cast<float>(a * 64), bx = static_cast<float>(b * 64);
            p.x = {tx, tx + ax, tx - bx, tx + ax - bx};
            p.y = {ty, ty + bx, ty + ax, ty + bx + ax};
            p.alpha = static_cast<float>(0.5 + 0.5 * ((i * 7 + number) % 11) / 10.0);
            const double nc = c * stepC - s * stepS;
            s = s * stepC + c * stepS;
            c = nc;
        }
        const float pa = 0.6f * 1.5f, pb = 0.01f, ptx = 640, pty = 360;
        for (int i = 0; i < kQuads; ++i) {
            const Placed& p = placed_[static_cast<size_t>(i)];
            Drawn& d = drawn_[static_cast<size_t>(i)];
            const uint32_t alpha = static_cast<uint32_t>(p.alpha * 255 + 0.5f);
            d.colour = (alpha << 24) | (((0xc0u * alpha + 127) / 255) << 16) | (((0x80u * alpha + 127) / 255) << 8) |
                       ((0x40u * alpha + 127) / 255);
            for (size_t k = 0; k < 4; ++k) {
                d.x[k] = pa * p.x[k] - pb * p.y[k] + ptx;
                d.y[k] = pb * p.x[k] + pa * p.y[k] + pty;
            }
        }
        benchmark::DoNotOptimize(drawn_.data());
        benchmark::ClobberMemory();
    }

private:
    struct Placed {
        std::array<float, 4> x, y;
        float alpha;
    };
    struct Drawn {
        std::array<float, 4> x, y;
        uint32_t colour;
    };
    std::vector<Placed> placed_;
    std::vector<Drawn> drawn_;
};

// One round of the yardstick's work per iteration.
inline void yardstickRounds(benchmark::State& state) {
    Yardstick work;
    int number = 0;
    for (auto _ : state) work.round(++number);
    state.SetItemsProcessed(state.iterations() * Yardstick::kQuads);
}

// Median of the samples in microseconds; the samples are reordered.
inline double medianUs(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end());
    return *mid;
}

// The CPU time of this thread in microseconds: on a shared machine a frame that was preempted
// still counts only the work it did.
inline double threadUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Times one call of `work` in microseconds of this thread's CPU time.
template <typename Work> double timeUs(Work&& work) {
    const double start = threadUs();
    work();
    return threadUs() - start;
}

// The yardstick's median time in microseconds over 200 rounds, after 20 that warm the caches.
inline double yardstickUs() {
    Yardstick work;
    std::vector<double> samples;
    for (int run = 0; run < 220; ++run) {
        const double us = timeUs([&] { work.round(run); });
        if (run >= 20) samples.push_back(us);
    }
    return medianUs(samples);
}

// Reports the median of the iteration samples beside the yardstick measured now.
inline void reportAgainstYardstick(benchmark::State& state, std::vector<double>& samples) {
    const double median = medianUs(samples);
    const double yard = yardstickUs();
    state.counters["median_us"] = median;
    state.counters["yardstick_us"] = yard;
    state.counters["x_yardstick"] = yard > 0 ? median / yard : 0;
}

} // namespace kv::bench
