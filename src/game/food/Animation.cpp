#include "game/food/FoodField.h"

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace {
constexpr double kSwallowTicks = 41;
constexpr double kGrowTicks = 150;
} // namespace

void FoodField::animate() {
    if (has_moving_food) {
        has_moving_food = false;
        t.moving_food_batch->reset();
    }
    for (int i = w.totalFoods; i >= 0; --i) {
        Food& f = *w.foods[static_cast<size_t>(i)];
        if (f.eaten) {
            f.eaten_fr += t.vfr / kSwallowTicks;
            const auto eater = f.eaten_by.lock();
            if (f.eaten_fr >= 1 || !eater) {
                world.removeFood(i);
                continue;
            }
            swallow(f, *eater);
        } else {
            if (f.fr < 1) growIn(f);
            f.rx = f.xx;
            f.ry = f.yy;
        }
        // Fully grown food is drawn by its sector batch; only food in motion is drawn here.
        if ((f.eaten || f.fr < 1) && t.moving_food_batch && inFoodBox(f.rx, f.ry)) {
            Image& image = imageOf(f);
            image.x = f.rx;
            image.y = f.ry;
            image.scaleX = image.scaleY = f.rad * foodScale(f.sz);
            image.alpha = f.fr;
            t.moving_food_batch->addImage(image);
            has_moving_food = true;
        }
    }
}

// The pellet shrinks from the size it had when it was taken (a pellet still growing keeps its
// smaller size and its fade) and is pulled to a point just in front of the eater's head.
void FoodField::swallow(Food& f, const Snake& eater) {
    const double e = f.eaten_fr;
    const double q = e * e;
    f.rad = f.lrrad * (1 - q * e);
    const double ahead = (43 - 24 * q) * (1 - q);
    f.rx = f.xx + (eater.xx + std::cos(eater.ang) * ahead - f.xx) * q;
    f.ry = f.yy + (eater.yy + std::sin(eater.ang) * ahead - f.yy) * q;
}

void FoodField::growIn(Food& f) {
    f.fr += f.rsp * t.vfr / kGrowTicks;
    if (f.fr >= 1) {
        f.fr = 1;
        f.rad = 1;
        f.rx = f.xx;
        f.ry = f.yy;
        join(f);
    } else {
        f.rad = grownRadius(f.fr);
    }
    f.lrrad = f.rad;
}

// The radius is a function of the growth alone, and the pellets a body leaves grow in step:
// they share one growth, which is worked out once.
double FoodField::grownRadius(double fr) {
    if (fr != last_growth) {
        last_growth = fr;
        last_radius = 0.5 * (1 - std::cos(std::numbers::pi * fr));
        // Eased twice: the pellet swells quickly in the middle of its growth.
        last_radius += (0.5 * (1 - std::cos(std::numbers::pi * last_radius)) - last_radius) * 0.66;
    }
    return last_radius;
}

bool FoodField::inFoodBox(double x, double y) const {
    return x >= t.fpx1 && x <= t.fpx2 && y >= t.fpy1 && y <= t.fpy2;
}

} // namespace kv
