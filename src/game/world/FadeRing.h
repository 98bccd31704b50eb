#pragma once

#include <span>

namespace kv {

// Lengths of the fade curves (and of the rings that use them), in ticks or half-ticks.
inline constexpr int lfc = 128; // a snake's length
inline constexpr int rfc = 42;  // the head's way to its next point
inline constexpr int hfc = 92;  // easing of moved body points

// A curve of n entries falling from 1 to 0 along half a cosine.
void buildFadeCurve(std::span<double> curve);

// A fade ring's countdown once it has run out.
inline constexpr int kIdleRing = -1;

// A fade ring spreads a sudden change of a drawn value over as many ticks as the ring is long:
// the drawn value is the true one plus `value`. `tg` counts the ticks left (kIdleRing when idle).
// The ring, its position, countdown and value are separate fields of their owner, hence the
// references.
struct FadeRing {
    std::span<double> ring;
    int& pos;
    int& tg;
    double& value;

    // Spreads a change d (new minus old) along `curve` (as long as the ring), on top of what is
    // left of earlier fades.
    void start(double d, std::span<const double> curve);
    // Moves on by k whole ticks.
    void advance(int k);
};

} // namespace kv
