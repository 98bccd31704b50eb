#include "game/food/FoodField.h"

#include <cmath>

namespace kv {

namespace {
constexpr double kCullDistance = 1600;
} // namespace

// Food only exists around the player; the field refills itself while there is little of it.
void FoodField::regenerate() {
    if (!w.snake) return;
    const double r = random.next();
    const bool attempt = w.totalFoods < 150 && ((w.totalFoods < 25 && r < 0.3) || r < 0.1);
    if (!attempt) return;

    const int colour = static_cast<int>(random.next() * 9);
    const double a = random.next() * WorldState::pi2;
    // Mostly far out: fresh food appears at the edge of the view rather than under the head.
    const double distance = 300 + std::pow(random.next(), 0.3) * 950;
    const double x = static_cast<int>(w.snake->xx + std::cos(a) * distance);
    const double y = static_cast<int>(w.snake->yy + std::sin(a) * distance);
    const double dx = x - w.gameRadius, dy = y - w.gameRadius;
    if (std::sqrt(dx * dx + dy * dy) >= w.gameRadius98) return;
    const double size = 2 + std::pow(random.next(), 2.5) * 14.5;
    world.setSector(world.newFood(x, y, size, false, colour));
}

void FoodField::cull() {
    if (!w.snake) return;
    const double hx = w.snake->xx, hy = w.snake->yy;
    for (int i = w.totalFoods; i >= 0; --i) {
        const Food& f = *w.foods[static_cast<size_t>(i)];
        if (std::abs(f.xx - hx) >= kCullDistance || std::abs(f.yy - hy) >= kCullDistance) world.removeFood(i);
    }
}

} // namespace kv
