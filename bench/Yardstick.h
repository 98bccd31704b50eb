#pragma once

// A fixed piece of CPU work measured in the same run as a benchmark, so that a figure taken on a
// busy or slower machine can still be compared as a ratio: refilling one quad batch with 2000
// turned body images and collecting the quads of the tree, as display_collect does.
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Quads.h"
#include "platform/display/Root.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace kv::bench {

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

// The yardstick's median time in microseconds, over 200 runs.
inline double yardstickUs() {
    auto sheet = Texture::ofSize(2048, 2048);
    Root root{1280, 720};
    auto batch = std::make_shared<QuadBatch>();
    root.addChild(batch);
    Image body{region(sheet, 0, 0, 64, 64)};
    body.pivotX = body.pivotY = 32;
    QuadList quads;
    std::vector<double> samples;
    for (int run = 0; run < 220; ++run) {
        const double us = timeUs([&] {
            batch->reset();
            for (int i = 0; i < 2000; ++i) {
                body.x = i * 2.0 + run;
                body.y = i * 0.5;
                body.rotation = i * 0.003 + run * 0.001;
                body.scaleX = -0.45;
                body.scaleY = 0.45;
                batch->addImage(body);
            }
            collect(root, quads);
            benchmark::DoNotOptimize(quads.quads.data());
        });
        if (run >= 20) samples.push_back(us); // the first runs grow the buffers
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
