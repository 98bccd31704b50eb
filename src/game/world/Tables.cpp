/*
 * Fills the world's shared lookup tables and turns the length tables into scores and growth
 * factors. The angle and offset tables have fixed sizes, while setMscps rebuilds fmlts and fpsls
 * when the point limit changes. Both readers clamp their index and accept empty length tables.
 */
#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace kv {

World::World(WorldState& state, const WorldLinks& links, Random& randomRef)
    : w(state), t(links), random(randomRef) {}

void World::buildTables() {
    w.angx.resize(65536);
    w.angy.resize(65536);
    w.angx4.resize(65536);
    w.angy4.resize(65536);
    for (size_t i = 0; i < 65536; ++i) {
        const double a = static_cast<double>(i) * WorldState::plm;
        w.angx[i] = std::cos(a);
        w.angy[i] = std::sin(a);
        w.angx4[i] = 4 * w.angx[i];
        w.angy4[i] = 4 * w.angy[i];
    }
    buildFadeCurve(w.lfas);
    buildFadeCurve(w.rfas);
    buildFadeCurve(w.hfas);
}

void World::buildLookupTables() {
    w.at2lt.resize(65536);
    w.dist16t.resize(65536);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Row y is the high byte, and 128 is offset zero: y 128, x 129 gives entry 32897,
            // angle 0.
            const auto i = static_cast<size_t>((y << 8) | x);
            w.at2lt[i] = std::atan2(y - 128, x - 128);
            w.dist16t[i] = dist16Entry(x, y);
        }
    }
}

// Each point costs more growth than the one before: fmlts falls from 1 towards 0 at m points,
// and fpsls sums the cost of every point so far. Past m both stay flat.
void World::setMscps(double m) {
    if (m == w.mscps) return;
    w.mscps = m;
    const auto n = static_cast<size_t>(m);
    w.fmlts.assign(n + 1, 0);
    w.fpsls.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) w.fmlts[i] = std::pow(1 - static_cast<double>(i) / m, 2.25);
    // At i = m the formula gives 0, and lengthScore divides by this entry.
    if (n > 0) w.fmlts[n] = w.fmlts[n - 1];
    for (size_t i = 1; i <= n; ++i) w.fpsls[i] = w.fpsls[i - 1] + 1 / w.fmlts[i - 1];
    w.fmlts.resize(n + 1 + 2048, w.fmlts[n]);
    w.fpsls.resize(n + 1 + 2048, w.fpsls[n]);
}

int World::lengthScore(int whole, double part) const {
    if (w.fpsls.empty()) return 0;
    const auto i = static_cast<size_t>(std::clamp(whole, 0, static_cast<int>(w.fpsls.size()) - 1));
    // With whole 1 and part 0, fpsls[1] is 1, so the score is (1 + 0 - 1) * 15 - 5 = -5.
    return static_cast<int>((w.fpsls[i] + part / w.fmlts[i] - 1) * 15 - 5);
}

double World::growthFactor(double size) const {
    if (w.mscps < 1 || w.fmlts.empty()) return 1;
    // Sizes at or past the limit use the last point's factor.
    const int k = std::clamp(static_cast<int>(size), 0, static_cast<int>(w.mscps) - 1);
    return w.fmlts[static_cast<size_t>(k)];
}

} // namespace kv
