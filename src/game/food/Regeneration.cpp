#include "game/food/FoodField.h"

#include "game/Logic.h"

#include <cmath>

namespace kv {

namespace {
constexpr double kCullDistance = 1600;
} // namespace

// Food only exists around the player; the field refills itself while there is little of it.
void FoodField::regenerate() {
    if (!g.snake) return;
    const double r = g.stage.random.next();
    const bool attempt = g.totalFoods < 150 && ((g.totalFoods < 25 && r < 0.3) || r < 0.1);
    if (!attempt) return;

    Random& random = g.stage.random;
    const int colour = static_cast<int>(random.next() * 9);
    const double a = random.next() * WorldState::pi2;
    // Mostly far out: fresh food appears at the edge of the view rather than under the head.
    const double distance = 300 + std::pow(random.next(), 0.3) * 950;
    const double x = static_cast<int>(g.snake->xx + std::cos(a) * distance);
    const double y = static_cast<int>(g.snake->yy + std::sin(a) * distance);
    const double dx = x - g.gameRadius, dy = y - g.gameRadius;
    if (std::sqrt(dx * dx + dy * dy) >= g.gameRadius98) return;
    const double size = 2 + std::pow(random.next(), 2.5) * 14.5;
    g.world.setSector(g.world.newFood(x, y, size, false, colour));
}

void FoodField::cull() {
    if (!g.snake) return;
    const double hx = g.snake->xx, hy = g.snake->yy;
    for (int i = g.totalFoods; i >= 0; --i) {
        const Food& f = *g.foods[static_cast<size_t>(i)];
        if (std::abs(f.xx - hx) >= kCullDistance || std::abs(f.yy - hy) >= kCullDistance) g.world.removeFood(i);
    }
}

} // namespace kv
