// Quad collection for a frame like a busy match (the scene of Yardstick.h): collection alone,
// and refilling the body batch before it.
#include "Yardstick.h"

namespace {

using kv::bench::CollectScene;

void collectOnly(benchmark::State& state) {
    CollectScene scene;
    for (auto _ : state) {
        kv::collect(scene.root, scene.quads);
        benchmark::DoNotOptimize(scene.quads.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * (kv::bench::kBatchImages + kv::bench::kSeparateImages));
}
BENCHMARK(collectOnly);

void refillAndCollect(benchmark::State& state) { kv::bench::refillAndCollect(state); }
BENCHMARK(refillAndCollect);

} // namespace
