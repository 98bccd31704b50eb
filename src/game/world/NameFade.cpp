#include "game/world/World.h"

#include <algorithm>

namespace kv {

// The player's name shows for about 500 ticks, then fades away.
void World::fadeName() {
    if (!w.snake) return;
    Snake& s = *w.snake;
    if (s.na <= 0) return;
    s.fnfr += t.vfrb;
    if (s.fnfr > 500) s.na = std::max(0.0, s.na - 0.001 * t.vfr);
}

} // namespace kv
