#pragma once

#include "game/world/Segment.h"

#include <array>
#include <cmath>
#include <vector>

namespace kv {

// The direction of a short vector read from the arctangent table at multiplier s:
// atan2(floor(s dy), floor(s dx)). Callers pick s so that s dx and s dy stay within +-128.
inline double tableAngleAt(const std::vector<double>& at2lt, double dx, double dy, double s) {
    int row = static_cast<int>(std::floor(s * dy + 128));
    int col = static_cast<int>(std::floor(s * dx + 128));
    return at2lt[static_cast<size_t>((row << 8) | col)];
}

// True when (dx, dy) lies inside the square of half-side `limit` round the origin, as the table covers.
inline bool within(double dx, double dy, double limit) {
    return dx >= -limit && dx < limit && dy >= -limit && dy < limit;
}

// The cosine and sine of `angle`.
inline Turn turnOf(double angle) { return {std::cos(angle), std::sin(angle)}; }

// The cosine and sine of the table angle of (dx, dy) at multiplier s, worked out from the table's
// grid point itself instead of reading the angle and turning it back into a cosine and sine.
// The callers' limits keep s dx + 128 and s dy + 128 positive, where truncating is flooring.
// The last grid point's turn: neighbouring steps of a smooth trail often share their grid point,
// whatever their multiplier, and a hit saves a square root and a division.
struct TurnCache {
    int row = 0, col = 0;
    Turn turn{1, 0}; // the table holds atan2(0, 0) = 0 at the centre
};

// 1 / sqrt(n) for every n = row^2 + col^2 a grid point can have (rows and columns within
// +-128), worked out once: a table turn reads its inverse length instead of waiting on a square
// root and a division, the two slowest operations of the body layout.
class InverseRoots {
public:
    static constexpr int kSize = 2 * 128 * 128 + 1;
    InverseRoots() {
        for (int n = 1; n < kSize; ++n) roots_[static_cast<size_t>(n)] = 1 / std::sqrt(static_cast<double>(n));
    }
    double operator[](int n) const { return roots_[static_cast<size_t>(n)]; }
    const double* data() const { return roots_.data(); }

private:
    std::array<double, kSize> roots_{};
};
inline const InverseRoots& inverseRoots() {
    static const InverseRoots roots;
    return roots;
}

// The turn of the table angle at grid point (row, col).
inline Turn gridTurn(int row, int col) {
    const int n = row * row + col * col;
    if (n == 0) return {1, 0};
    const double inverse = inverseRoots()[n];
    return {col * inverse, row * inverse};
}

// The turn of the table angle at (dx, dy), from `cache` when the grid point is the last one's.
inline Turn tableTurnAt(double dx, double dy, double s, TurnCache& cache) {
    const int row = static_cast<int>(s * dy + 128) - 128;
    const int col = static_cast<int>(s * dx + 128) - 128;
    if (row == cache.row && col == cache.col) return cache.turn;
    cache.row = row;
    cache.col = col;
    cache.turn = gridTurn(row, col);
    return cache.turn;
}

// Body steps: multiplier 8 for steps under 15, 1 under 127, the exact arctangent beyond.
inline Turn bodyTurn(const std::vector<double>& at2lt, double dx, double dy, TurnCache& cache) {
    if (at2lt.empty()) return turnOf(std::atan2(dy, dx));
    if (within(dx, dy, 15)) return tableTurnAt(dx, dy, 8, cache);
    if (within(dx, dy, 127)) return tableTurnAt(dx, dy, 1, cache);
    return turnOf(std::atan2(dy, dx));
}

// A laid image's turn, from the step it holds in its place (Renderer::addStepSegment). Mostly
// bodyTurn's first case, taken here without its cache: neighbouring images seldom share their
// step, and the images' turns do not wait on one another.
inline void turnStep(const std::vector<double>& at2lt, Segment& seg, TurnCache& cache) {
    const Turn turn = !at2lt.empty() && within(seg.ca, seg.sa, 15)
                          ? gridTurn(static_cast<int>(8 * seg.sa + 128) - 128, static_cast<int>(8 * seg.ca + 128) - 128)
                          : bodyTurn(at2lt, seg.ca, seg.sa, cache);
    seg.ca = turn.c;
    seg.sa = turn.s;
}

// Antenna steps are shorter, so they use finer multipliers first.
inline double antennaAngle(const std::vector<double>& at2lt, double dx, double dy) {
    if (at2lt.empty()) return std::atan2(dy, dx);
    if (within(dx, dy, 4)) return tableAngleAt(at2lt, dx, dy, 32);
    if (within(dx, dy, 8)) return tableAngleAt(at2lt, dx, dy, 16);
    if (within(dx, dy, 16)) return tableAngleAt(at2lt, dx, dy, 8);
    if (within(dx, dy, 127)) return tableAngleAt(at2lt, dx, dy, 1);
    return std::atan2(dy, dx);
}

} // namespace kv
