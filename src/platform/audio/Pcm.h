#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

// Mono 16-bit samples in memory: what the game's sounds are made of before the device sees them.
struct Pcm {
    int rate = 44100;
    std::vector<int16_t> samples;

    // How long the samples play; 0 at a rate that is not positive.
    double durationMs() const { return durationMs(samples.size(), rate); }
    static double durationMs(size_t count, int rate) { return rate > 0 ? count * 1000.0 / rate : 0; }
};

} // namespace kv
