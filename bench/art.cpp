// Start-up cost of the art: every picture drawn (vector drawing, the build's pictures unpacked,
// filters, the per-texel ring), the glyphs, packing both sheets with their upload pixels and
// mipmaps, and the image nodes. The pictures are drawn on worker threads, so the figures are
// wall time (what start-up waits for) with the CPU time of the whole process beside it. The GPU
// upload is not included: it happens at the first render. The atlas is opened on the first run
// only, as in the game; ArtFirstStart shows that first run on its own.
#include "platform/core/Random.h"
#include "platform/core/RandomUtil.h"
#include "render/Glyphs.h"
#include "render/ImageState.h"
#include "render/Textures.h"
#include "render/art/Art.h"
#include "render/art/Atlas.h"

#include <benchmark/benchmark.h>

namespace {

void buildAll() {
    kv::Random random(7);
    kv::RandomUtil pick(random);
    kv::Textures textures;
    kv::Glyphs glyphs;
    kv::ImageState images;
    kv::prepareArt(textures, glyphs, "en", pick);
    textures.finishTextures();
    glyphs.makeImages();
    kv::makeArtImages(images, textures, pick);
    benchmark::DoNotOptimize(images.flippa_ii.get());
}

void ArtFirstStart(benchmark::State& state) {
    for (auto _ : state) buildAll();
}
BENCHMARK(ArtFirstStart)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

void ArtAll(benchmark::State& state) {
    kv::embeddedAtlas();
    for (auto _ : state) buildAll();
}
BENCHMARK(ArtAll)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
