// Start-up cost of the art: every picture drawn (vector drawing, embedded pictures, filters, the
// per-texel ring), the glyphs, packing both sheets with their upload pixels, and the image nodes.
// The GPU upload is not included: it happens at the first render. The atlas is opened on the
// first run only, as in the game; ArtFirstStart shows that first run on its own.
#include "game/RandomUtil.h"
#include "platform/core/Random.h"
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
BENCHMARK(ArtFirstStart)->Unit(benchmark::kMillisecond)->Iterations(1);

void ArtAll(benchmark::State& state) {
    kv::embeddedAtlas();
    for (auto _ : state) buildAll();
}
BENCHMARK(ArtAll)->Unit(benchmark::kMillisecond);

} // namespace
