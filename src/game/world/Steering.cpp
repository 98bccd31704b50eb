#include "game/world/World.h"

#include <algorithm>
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

// Turning stops at the wanted heading instead of overshooting it.
bool World::turnTowards(double& ang, int& dir, double want, double step) {
    if (dir == 1) {
        ang = wrapAngle(ang - step);
        if (angleDifference(want, ang) > 0) {
            ang = want;
            dir = 0;
        }
    } else if (dir == 2) {
        ang = wrapAngle(ang + step);
        if (angleDifference(want, ang) < 0) {
            ang = want;
            dir = 0;
        }
    } else {
        return false;
    }
    return true;
}

void World::turn(Snake& s, double m) {
    if (!turnTowards(s.ang, s.dir, s.wang, m)) s.ang = s.wang;
}

// Eyes and ornaments follow the direction from the body to the head, which changes abruptly
// whenever a point is laid; the reference therefore slides to the new point and the drawn
// angle turns at the skin's own rate.
void World::turnDrawnHead(Snake& s) {
    if (s.ehl < 1) s.ehl = std::min(1.0, s.ehl + 0.03 * t.vfr);
    if (!s.pts.empty()) {
        const SnakePoint& p = *s.pts.back();
        const double back = 1 - s.ehl;
        s.wehang = std::atan2(s.yy - (p.yy + p.fy - back * p.eby), s.xx - (p.xx + p.fx - back * p.ebx));
    }
    if (!s.dead && s.ehang != s.wehang) {
        const double d = angleDifference(s.wehang, s.ehang);
        if (d < 0) s.edir = 1;
        else if (d > 0) s.edir = 2;
    }
    turnTowards(s.ehang, s.edir, s.wehang, s.easp * t.vfr);
}

void World::steerPlayer() {
    if (!w.snake) return;
    if (w.xm == w.lsxm && w.ym == w.lsym) return;
    w.lsxm = w.xm;
    w.lsym = w.ym;
    double a;
    if (w.control_mode == ControlMode::joystick) {
        a = std::atan2(w.ym - w.jsy, w.xm - w.jsx);
    } else if (w.control_mode == ControlMode::arrows) {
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
