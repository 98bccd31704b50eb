#include "game/world/World.h"

namespace kv {

// Filled by the match's collision rules; until then nothing collides and no snake leaves the
// arena.
void World::testCollision(Snake&) {}

} // namespace kv
