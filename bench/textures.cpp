// Start-up cost of the bitmap font and of packing: rendering the 95 glyphs, packing a sheet the
// size of the game's sheet 0, and drawing a leaderboard's worth of text into a batch.
#include "platform/display/QuadBatch.h"
#include "render/Glyphs.h"
#include "render/RectanglePacker.h"

#include <benchmark/benchmark.h>

namespace {

// The glyphs rendered and packed into their sheet with upload pixels, as at start-up.
void GlyphsPrepareAndFinish(benchmark::State& state) {
    for (auto _ : state) {
        kv::Textures textures;
        kv::Glyphs glyphs;
        textures.startTextures();
        glyphs.prepare(textures);
        textures.finishTextures();
        glyphs.makeImages();
        benchmark::DoNotOptimize(textures.sprite_textures.front().get());
    }
}
BENCHMARK(GlyphsPrepareAndFinish)->Unit(benchmark::kMillisecond);

// Sizes like sheet 0's: a few large pictures, many 64 and 96 texel frames, and glyph-sized cells.
void PackSheetSizes(benchmark::State& state) {
    kv::RectanglePacker packer(2048, 2048, 8);
    for (auto _ : state) {
        packer.reset(2048, 2048, 8);
        int id = 0;
        for (int i = 0; i < 3; ++i) packer.insertRectangle(512 + 4 * i, 512, id++);
        for (int i = 0; i < 58; ++i) packer.insertRectangle(64, 64, id++);
        for (int i = 0; i < 29; ++i) packer.insertRectangle(96, 96, id++);
        for (int i = 0; i < 95; ++i) packer.insertRectangle(20 + i % 40, 72, id++);
        for (int i = 0; i < 20; ++i) packer.insertRectangle(84 + 10 * i, 84 + 5 * i, id++);
        benchmark::DoNotOptimize(packer.packRectangles());
    }
}
BENCHMARK(PackSheetSizes)->Unit(benchmark::kMillisecond);

// Ten leaderboard lines redrawn, as every 1800 ms of a match.
void DrawLeaderboardText(benchmark::State& state) {
    kv::Textures textures;
    kv::Glyphs glyphs;
    glyphs.prepare(textures);
    textures.finishTextures();
    glyphs.makeImages();
    kv::QuadBatch batch;
    for (auto _ : state) {
        batch.reset();
        for (int n = 0; n < 10; ++n) {
            glyphs.drawText("#10", batch, -28, 5 + 14 * n, 11, 0xFF4040, 0.9);
            glyphs.drawText("Somebody Longname", batch, 0, 5 + 14 * n, 11, 0xFF4040, 0.9, 0, 125);
            glyphs.drawText("12345", batch, 173, 5 + 14 * n, 11, 0xFF4040, 0.9, 2);
        }
        benchmark::DoNotOptimize(batch.numQuads());
    }
}
BENCHMARK(DrawLeaderboardText)->Unit(benchmark::kMicrosecond);

} // namespace
