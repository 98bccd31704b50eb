// Quad collection for a frame like a busy match (one batch refilled with 2000 body images, 200
// separate images under a few nested layers): collection alone, and refilling the body batch
// before it. `yardstick` is fixed processor work (Yardstick.h) to read them against.
#include "Yardstick.h"

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Quads.h"
#include "platform/display/Root.h"

#include <memory>

namespace kv {
namespace {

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
void refillAndCollect(benchmark::State& state) {
    CollectScene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.refill(++frame);
        collect(scene.root, scene.quads);
        benchmark::DoNotOptimize(scene.quads.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * (kBatchImages + kSeparateImages));
}
BENCHMARK(refillAndCollect);

void collectOnly(benchmark::State& state) {
    CollectScene scene;
    for (auto _ : state) {
        collect(scene.root, scene.quads);
        benchmark::DoNotOptimize(scene.quads.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * (kBatchImages + kSeparateImages));
}
BENCHMARK(collectOnly);

void yardstick(benchmark::State& state) { kv::bench::yardstickRounds(state); }
BENCHMARK(yardstick);

} // namespace
} // namespace kv
