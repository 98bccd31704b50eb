#pragma once

#include "game/world/World.h"

#include <cmath>
#include <memory>

namespace kv::test {

// A snake with its head at (x, y) heading along `angle` and n points laid behind it 42 apart (the
// farthest the oldest), sized for its length. Its speed and spacing are left to the caller.
inline std::shared_ptr<Snake> snakeOfPoints(World& world, int id, int n, double x, double y, double angle, int skin) {
    const double ex = -42 * std::cos(angle), ey = -42 * std::sin(angle);
    SnakePoints pts;
    for (int i = n; i >= 1; --i) pts.push_back(world.takePoint(x + ex * i, y + ey * i, -ex, -ey));
    auto s = world.newSnake(id, x, y, skin, angle, std::move(pts));
    world.updateSize(*s);
    return s;
}

} // namespace kv::test
