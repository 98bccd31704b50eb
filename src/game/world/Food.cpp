#include "game/world/World.h"

#include <algorithm>

namespace kv {

namespace {
constexpr int foodColours = 29;
// Every colour has one food picture of 64 x 64 texels, so the size class is always 0.
constexpr int foodImages = 1;
constexpr double foodImageSize = 64;
} // namespace

Food& World::newFood(double x, double y, double size, bool moving, int colour) {
    w.totalFoods += 1;
    const auto slot = static_cast<size_t>(w.totalFoods);
    if (slot == w.foods.size()) {
        // Grown in large steps: a collided long snake drops hundreds of pellets at once.
        if (slot == w.foods.capacity()) w.foods.reserve(std::max<size_t>(1024, 2 * slot));
        w.foods.push_back(nullptr);
    }
    auto& held = w.foods[slot];
    // A pellet that left the world and that nobody holds any more is made over in place.
    if (held && held.use_count() == 1) *held = Food{};
    else held = std::allocate_shared<Food>(PoolAllocator<Food>(&w.record_memory));

    Food& f = *held;
    f.xx = f.rx = x;
    f.yy = f.ry = y;
    f.rsp = moving ? 2 : 1;
    f.cv = (colour % foodColours + foodColours) % foodColours;
    f.sz = size;
    f.rad = f.lrrad = 0.000001;
    f.cv2 = std::clamp(static_cast<int>(foodImages * size / 16.5), 0, foodImages - 1);
    f.fw = f.fh = foodImageSize;
    f.fw2 = f.fh2 = foodImageSize / 2;
    f.fr = 0;
    f.eaten_fr = 0;
    return f;
}

void World::setSector(Food& food) const {
    food.sx = static_cast<int>(food.xx / w.sector_size);
    food.sy = static_cast<int>(food.yy / w.sector_size);
}

void World::releaseFood(Food& food) {
    if (!food.food_batch) return;
    food.food_batch->regenerating = true;
    food.food_batch->count -= 1;
    food.food_batch = nullptr;
}

void World::removeFood(int index) {
    if (index < 0 || index > w.totalFoods) return;
    releaseFood(*w.foods[static_cast<size_t>(index)]);
    // The removed pellet waits in the freed slot above totalFoods for reuse.
    std::swap(w.foods[static_cast<size_t>(index)], w.foods[static_cast<size_t>(w.totalFoods)]);
    w.totalFoods -= 1;
}

} // namespace kv
