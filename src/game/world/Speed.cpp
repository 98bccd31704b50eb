#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace kv {

void World::updateSpeeds() {
    for (size_t i = w.snakes.size(); i-- > 0;) updateSpeed(*w.snakes[i]);
}

// Bigger snakes take longer to speed up and to slow down again. A boost that is held stays at
// full speed; only its release lets the speed fall.
void World::updateSpeed(Snake& s) {
    const double step = 1 / (1 + 0.305 * (s.sc - 1));
    if (s.accelerating) {
        if (s.acceleration_amount >= 0.9999) return;
        s.acceleration_amount = std::min(1.0, s.acceleration_amount + 0.015 * t.vfr * step);
    } else if (s.acceleration_amount > 0) {
        s.acceleration_amount = std::max(0.0, s.acceleration_amount - 0.02 * t.vfr * step);
    } else {
        return;
    }
    s.sp = s.normal_speed + (w.normalSpeed3 - s.normal_speed) * s.acceleration_amount;
    s.spang = std::min(1.0, s.sp / w.spangdv);
}

void World::boostCost(Snake& s) {
    if (!s.accelerating || t.currentTime - s.last_poop_tm <= 150) return;
    s.last_poop_tm = t.currentTime;

    if (s.sct > 2 || s.fam >= 0.14) {
        const int tail = tailIndex(s);
        if (tail >= 0) dropBoostFood(*s.pts[static_cast<size_t>(tail)]);
    }

    s.fam -= 0.16 * growthFactor(s.sct + s.fam);
    if (s.fam <= 0) {
        if (s.sct <= 2) {
            // At the smallest size the boost ends instead of the body shrinking further.
            s.fam = 0;
            s.accelerating = false;
        } else {
            s.fam += 0.999999999;
            markTailDying(s);
            s.sct -= 1;
            updateSize(s);
        }
    }
    snl(s);
}

// The length a boost costs is left behind at the tail, unless the tail is outside the arena.
void World::dropBoostFood(const SnakePoint& tail) {
    const double dx = tail.xx - w.gameRadius, dy = tail.yy - w.gameRadius;
    if (std::sqrt(dx * dx + dy * dy) >= w.gameRadius98) return;
    const double r = random.next();
    const double size = 3 + std::pow(r, 2.5);
    const int colour = static_cast<int>(random.next() * 9);
    Food& f = newFood(static_cast<int>(tail.xx), static_cast<int>(tail.yy), size, true, colour);
    setSector(f);
}

void World::markTailDying(Snake& s) {
    const int tail = tailIndex(s);
    if (tail >= 0) s.pts[static_cast<size_t>(tail)]->dying = true;
}

} // namespace kv
