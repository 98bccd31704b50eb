/*
 * Offsets that cancel a jump are summed into a circular buffer from the read position on, then
 * consumed tick by tick, so overlapping fades add up.
 */
#include "game/world/FadeRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

void buildFadeCurve(std::span<double> curve) {
    const double last = static_cast<double>(curve.size()) - 1;
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = 0.5 * (1 - std::cos(std::numbers::pi * (last - static_cast<double>(i)) / last));
}

void FadeRing::start(double d, std::span<const double> curve) {
    const size_t n = ring.size();
    for (size_t j = 0; j < n; ++j) ring[(static_cast<size_t>(pos) + j) % n] -= d * curve[j];
    // With curve[0] at 1, a jump of 10 on an empty ring gives -10, so the drawn value starts where
    // it was.
    value = ring[static_cast<size_t>(pos)];
    tg = static_cast<int>(n);
}

void FadeRing::advance(int k) {
    if (tg > 0) {
        const int steps = std::min(k, tg);
        tg -= steps;
        const int n = static_cast<int>(ring.size());
        for (int i = 0; i < steps; ++i) {
            if (i == steps - 1) value = ring[static_cast<size_t>(pos)];
            // A used slot must be zeroed, since later fades wrap round and add onto it.
            ring[static_cast<size_t>(pos)] = 0;
            pos = (pos + 1) % n;
        }
    } else if (tg == 0) {
        tg = kIdleRing;
        value = 0;
    }
}

} // namespace kv
