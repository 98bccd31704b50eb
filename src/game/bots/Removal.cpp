#include "game/bots/Bots.h"

#include "game/Logic.h"

namespace kv {

// Far from the view nobody can see a computer snake, so it leaves at once: no fade, no food.
void Bots::removeFar() {
    if (!g.snake) return;
    for (size_t i = g.snakes.size(); i-- > 0;) {
        const std::shared_ptr<Snake> s = g.snakes[i];
        if (s == g.snake || insideFarBox(*s)) continue;
        // A dead snake has already left the map under its old id.
        const auto it = g.os.find(s->id);
        if (it != g.os.end() && it->second == s) g.os.erase(it);
        g.snakes.erase(g.snakes.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool Bots::insideFarBox(const Snake& s) const {
    for (size_t j = s.pts.size(); j-- > 0;) {
        const SnakePoint& p = *s.pts[j];
        if (p.dying) break;
        if (p.xx >= g.spx1 && p.xx <= g.spx2 && p.yy >= g.spy1 && p.yy <= g.spy2) return true;
    }
    return false;
}

} // namespace kv
