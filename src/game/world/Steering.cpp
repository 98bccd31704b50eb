#include "game/world/World.h"

#include <cmath>

namespace kv {

double World::angleDifference(double a, double b) {
    double d = std::fmod(a - b, WorldState::pi2);
    if (d < 0) d += WorldState::pi2;
    if (d > WorldState::pi1) d -= WorldState::pi2;
    return d;
}

double World::wrapAngle(double a) {
    a = std::fmod(a, WorldState::pi2);
    if (a < 0) a += WorldState::pi2;
    // A tiny negative angle plus a whole turn can round up to the turn itself.
    if (a >= WorldState::pi2) a = 0;
    return a;
}

// A target straight behind counts as a positive difference, so the snake turns towards larger
// angles rather than standing undecided.
void World::steerTowards(Snake& s, double a) {
    a = wrapAngle(a);
    const double d = angleDifference(a, s.ang);
    if (d < 0) {
        s.dir = 1;
        s.wang = a;
    } else if (d > 0) {
        s.dir = 2;
        s.wang = a;
    }
}

void World::steerPlayer() {
    if (!w.snake) return;
    if (w.xm == w.lsxm && w.ym == w.lsym) return;
    w.lsxm = w.xm;
    w.lsym = w.ym;
    double a;
    if (w.control_mode == 3) {
        a = std::atan2(w.ym - w.jsy, w.xm - w.jsx);
    } else if (w.control_mode == 2) {
        a = w.twang;
    } else if (w.xm * w.xm + w.ym * w.ym > 256) {
        a = std::atan2(w.ym, w.xm);
    } else {
        // A touch right at the centre has no clear direction: keep the course.
        a = w.snake->wang;
    }
    steerTowards(*w.snake, a);
}

void World::setAcceleration(bool on) {
    if (t.choosing_skin) return;
    w.snake_wmd = on;
    if (t.single_player && w.snake) w.snake->accelerating = on;
}

} // namespace kv
