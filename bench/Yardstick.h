#pragma once

// The yardstick the benchmarks report beside their own figures: quad collection for a frame like
// a busy match (one batch refilled with 2000 body images, 200 separate images under a few nested
// layers), pure processor work of a fixed size. A figure is best read as a ratio to it, measured
// in the same run: the machine is shared, and its speed changes from run to run.
// `reportAgainstYardstick` puts a benchmark's median beside the yardstick's, timed in this thread's
// processor time so that a preempted sample counts only its work.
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

constexpr int kBatchImages = 2000;
constexpr int kSeparateImages = 200;

struct CollectScene {
    std::shared_ptr<Texture> sheet = Texture::ofSize(2048, 2048);
    Root root{1280, 720};
    std::shared_ptr<QuadBatch> batch = std::make_shared<QuadBatch>();
    Image body{region(sheet, 0, 0, 64, 64)};
    QuadList quads;

    CollectScene() {
        root.alpha = 0.999;
        root.scaleX = root.scaleY = 1.5;
        auto all = std::make_shared<Sprite>();
        all->x = 640;
        all->y = 360;
        auto world = std::make_shared<Sprite>();
        world->scaleX = world->scaleY = 0.6;
        root.addChild(all);
        all->addChild(world);
        world->addChild(batch);
        auto overlay = std::make_shared<Sprite>();
        all->addChild(overlay);
        for (int i = 0; i < kSeparateImages; ++i) {
            auto img = std::make_shared<Image>(region(sheet, 64 * (i % 30), 64, 32, 32));
            img->x = i * 3;
            img->rotation = i * 0.01;
            img->alpha = 0.8;
            overlay->addChild(img);
        }
        body.pivotX = body.pivotY = 32;
        refill(0);
    }

    void refill(int frame) {
        batch->reset();
        for (int i = 0; i < kBatchImages; ++i) {
            body.x = i * 2.0 + frame;
            body.y = i * 0.5;
            body.rotation = i * 0.003;
            body.scaleX = -0.45;
            body.scaleY = 0.45;
            body.alpha = 0.9;
            batch->addImage(body);
        }
    }
};

// One refill and collection of the scene per iteration.
inline void refillAndCollect(benchmark::State& state) {
    CollectScene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.refill(++frame);
        collect(scene.root, scene.quads);
        benchmark::DoNotOptimize(scene.quads.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * (kBatchImages + kSeparateImages));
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

// The yardstick's median time in microseconds: 200 refills and collections of the scene, after
// 20 that grow the buffers.
inline double yardstickUs() {
    CollectScene scene;
    std::vector<double> samples;
    for (int run = 0; run < 220; ++run) {
        const double us = timeUs([&] {
            scene.refill(run);
            collect(scene.root, scene.quads);
            benchmark::DoNotOptimize(scene.quads.quads.data());
        });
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
