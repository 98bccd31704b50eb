#pragma once

#include "game/world/World.h"

#include <array>
#include <cmath>

namespace kv::test {

// A busy but steady match for measuring the world step: the player at the arena centre and
// fourteen computer-sized snakes on a ring around it, every one turning on its own circle at its
// full turn rate, its body laid along that circle, so that no two ever meet. Kept steady frame by
// frame: no boost and no growth, and every snake counts as near the view, so that the easing
// and fading of points run as they do on screen.
struct CirclingScene {
    static constexpr std::array<int, 14> botPoints{2, 5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 102};
    static constexpr double ring = 1200;

    // Replaces the snakes of a world that has the match's constants with the scene.
    static void place(World& world, WorldState& g, int playerPoints) {
        g.snakes.clear();
        g.os.clear();
        const double c = g.gameRadius;
        g.snake = circler(world, g, 1, c, c, playerPoints);
        for (size_t j = 0; j < botPoints.size(); ++j) {
            const double a = WorldState::pi2 * static_cast<double>(j) / static_cast<double>(botPoints.size());
            circler(world, g, 100 + static_cast<int>(j), c + ring * std::cos(a), c + ring * std::sin(a), botPoints[j]);
        }
    }

    // Before every frame: each snake keeps turning towards larger angles at its own pace.
    static void keepSteady(WorldState& g) {
        for (const auto& s : g.snakes) {
            if (s->dead) continue;
            s->dir = 2;
            s->wang = World::wrapAngle(s->ang + 1);
            s->accelerating = false;
            s->fam = 0;
            s->iiv = true;
        }
    }

private:
    // A snake of n points whose head turns around (cx, cy) at its full rate.
    static std::shared_ptr<Snake> circler(World& world, WorldState& g, int id, double cx, double cy, int n) {
        const double sc = std::min(6.0, 1 + (n - 2) / 106.0);
        const double scang = 0.13 + 0.87 * std::pow((7 - sc) / 6, 2);
        const double spang = std::min(1.0, g.normalSpeed1 / g.spangdv);
        const double r = g.normalSpeed1 / (4 * g.mamu * scang * spang);
        SnakePoints pts;
        // Room to spare: a body that never outgrows its vector is never moved in the step.
        pts.reserve(static_cast<size_t>(2 * n + 16));
        for (int k = n; k >= 1; --k) {
            const double phi = -k * 42 / r;
            pts.push_back(world.takePoint(cx + r * std::cos(phi), cy + r * std::sin(phi), 0, 0));
        }
        auto s = world.newSnake(id, cx + r, cy, static_cast<int>(id % 40), WorldState::pih, std::move(pts));
        s->sp = g.normalSpeed1;
        s->spang = spang;
        world.updateSize(*s);
        s->sep = s->wsep;
        world.snl(*s);
        return s;
    }
};

} // namespace kv::test
