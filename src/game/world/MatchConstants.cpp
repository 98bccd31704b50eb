/*
 * Writes the fixed numbers of a match into the shared world state.
 */
#include "game/world/World.h"

namespace kv {

void World::useMatchConstants() {
    w.gameRadius = 21600;
    // Needs gameRadius set first; gives 21168.
    w.gameRadius98 = 0.98 * w.gameRadius;
    w.sector_size = 450;
    w.spangdv = 4.8;
    w.normalSpeed1 = 5.39;
    w.normalSpeed2 = 0.4;
    w.normalSpeed3 = 14;
    w.mamu = 0.033;
    w.cst = 0.43;
    setMscps(411);
}

} // namespace kv
