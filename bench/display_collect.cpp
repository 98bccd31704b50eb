// Quad collection for a frame like a busy match: one batch refilled with 2000 body images and
// 200 separate images (overlay, food batches, buttons) under a few nested layers.
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Quads.h"
#include "platform/display/Root.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBatchImages = 2000;
constexpr int kSeparateImages = 200;

struct Scene {
    std::shared_ptr<kv::Texture> sheet = kv::Texture::ofSize(2048, 2048);
    kv::Root root{1280, 720};
    std::shared_ptr<kv::QuadBatch> batch = std::make_shared<kv::QuadBatch>();
    kv::Image body{kv::region(sheet, 0, 0, 64, 64)};
    kv::QuadList quads;

    Scene() {
        root.alpha = 0.999;
        root.scaleX = root.scaleY = 1.5;
        auto all = std::make_shared<kv::Sprite>();
        all->x = 640;
        all->y = 360;
        auto world = std::make_shared<kv::Sprite>();
        world->scaleX = world->scaleY = 0.6;
        root.addChild(all);
        all->addChild(world);
        world->addChild(batch);
        auto overlay = std::make_shared<kv::Sprite>();
        all->addChild(overlay);
        for (int i = 0; i < kSeparateImages; ++i) {
            auto img = std::make_shared<kv::Image>(kv::region(sheet, 64 * (i % 30), 64, 32, 32));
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

void collectOnly(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        kv::collect(scene.root, scene.quads);
        benchmark::DoNotOptimize(scene.quads.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * (kBatchImages + kSeparateImages));
}
BENCHMARK(collectOnly);

void refillAndCollect(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.refill(++frame);
        kv::collect(scene.root, scene.quads);
        benchmark::DoNotOptimize(scene.quads.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * (kBatchImages + kSeparateImages));
}
BENCHMARK(refillAndCollect);

} // namespace
