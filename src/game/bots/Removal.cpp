#include "game/bots/Bots.h"

namespace kv {

// Far from the view nobody can see a computer snake, so it leaves at once: no fade, no food.
void Bots::removeFar() {
    if (!w.snake) return;
    for (size_t i = w.snakes.size(); i-- > 0;) {
        const std::shared_ptr<Snake> s = w.snakes[i];
        if (s == w.snake || insideFarBox(*s)) continue;
        // A dead snake has already left the map under its old id.
        const auto it = w.os.find(s->id);
        if (it != w.os.end() && it->second == s) w.os.erase(it);
        w.snakes.erase(w.snakes.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool Bots::insideFarBox(const Snake& s) const {
    for (size_t j = s.pts.size(); j-- > 0;) {
        const SnakePoint& p = *s.pts[j];
        if (p.dying) break;
        if (p.xx >= t.spx1 && p.xx <= t.spx2 && p.yy >= t.spy1 && p.yy <= t.spy2) return true;
    }
    return false;
}

} // namespace kv
