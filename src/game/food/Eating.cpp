#include "game/food/FoodField.h"

#include <cmath>

namespace kv {

// The mouth sits ahead of the head, further ahead the faster the snake goes, so that a boosting
// snake sweeps up what it is about to reach. A cheap box test keeps most pellets away from the
// distance test.
void FoodField::eat(const std::shared_ptr<Snake>& eater) {
    Snake& s = *eater;
    const double reach = (0.36 * s.lsz + 31) * s.sp / 4.8;
    const double mx = s.xx + std::cos(s.ang) * reach;
    const double my = s.yy + std::sin(s.ang) * reach;
    const double box = 70 * s.sc13;
    const double radius2 = 1600 * s.sc13;
    const bool player = eater == w.snake;

    for (int i = w.totalFoods; i >= 0; --i) {
        Food& f = *w.foods[static_cast<size_t>(i)];
        if (f.eaten) continue;
        const double dx = f.xx - mx, dy = f.yy - my;
        if (std::abs(dx) > box || std::abs(dy) > box || dx * dx + dy * dy >= radius2) continue;

        f.eaten = true;
        world.releaseFood(f);
        f.eaten_by = eater;
        f.eaten_fr = 0;
        if (player) playerAte();
        // Big snakes gain less from the same pellet.
        s.fam += world.growthFactor(s.sct + s.fam) * f.sz * f.sz * 25 / 7845;
        world.snl(s);
    }
}

} // namespace kv
