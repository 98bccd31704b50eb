#include "game/world/World.h"

#include "game/world/Box.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr double headHalf = 29.0 / 2; // half the width of a head at size 1

// Whether segment a-b and segment c-d share a point, ends included. Parallel segments never
// do. Solving for the positions along both segments keeps a segment that runs exactly along an
// axis from being missed through rounding, as a test against its one-value coordinate range
// would be.
bool segmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double rx = bx - ax, ry = by - ay;
    const double qx = dx - cx, qy = dy - cy;
    const double den = rx * qy - ry * qx;
    if (den == 0) return false;
    const double wx = cx - ax, wy = cy - ay;
    const double t = (wx * qy - wy * qx) / den;
    const double u = (wx * ry - wy * rx) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

double chebyshev(double dx, double dy) { return std::max(std::abs(dx), std::abs(dy)); }

} // namespace

// The tip of the head, not its centre, decides: a snake dies when the path its tip took in this
// step crosses another snake's body or the path of that snake's own tip, or ends right on one
// of its points. It also dies when its head leaves the arena.
void World::testCollision(Snake& s) {
    if (!stepping) measureBodies();
    const auto i = static_cast<size_t>(angleIndex(s.ang));
    const double tx = s.xx + w.angx[i] * s.sc * headHalf;
    const double ty = s.yy + w.angy[i] * s.sc * headHalf;
    double t1x = tx + 0.01, t1y = ty + 0.01;
    if (s.hlt) {
        t1x = s.ltipx;
        t1y = s.ltipy;
    }
    s.hlt = true;
    s.ltipx = tx;
    s.ltipy = ty;

    s.collided = hitsOther(s, tx, ty, t1x, t1y);
    if (s.collided) dropBody(s);

    const double cx = s.xx - w.gameRadius, cy = s.yy - w.gameRadius;
    if (s.collided || cx * cx + cy * cy > w.gameRadius98 * w.gameRadius98) kill(s);
}

// Another snake's head counts from its tip back to its centre, then its body from the newest
// point back to the last live one. Dying snakes and dying points are no obstacle.
bool World::hitsOther(const Snake& s, double tx, double ty, double t1x, double t1y) const {
    const auto i = static_cast<size_t>(angleIndex(s.ang));
    const double ca = w.angx[i], sa = w.angy[i];
    for (size_t k = w.snakes.size(); k-- > 0;) {
        const Snake& o = *w.snakes[k];
        if (&o == &s || o.dead) continue;
        const double coarse = 3.666 * (s.sc + o.sc) * headHalf;
        // No point of a body out of reach of the coarse test as a whole can pass it.
        const double gapX = std::max({0.0, o.bx1 - tx, tx - o.bx2});
        const double gapY = std::max({0.0, o.by1 - ty, ty - o.by2});
        if (std::max(gapX, gapY) >= coarse) continue;
        const double near = 0.975 * o.sc * headHalf;
        // The tip path reaches half the other's width further, so a thick body is not skimmed.
        const double t3x = tx + ca * o.sc * headHalf, t3y = ty + sa * o.sc * headHalf;
        double lx = o.ltipx, ly = o.ltipy;
        double px = o.xx, py = o.yy;
        size_t next = o.pts.size();
        for (;;) {
            const double dx = px - tx, dy = py - ty;
            if (chebyshev(dx, dy) < coarse) {
                if (segmentsCross(t1x, t1y, t3x, t3y, lx, ly, px, py)) return true;
                if (chebyshev(dx, dy) < near && dx * dx + dy * dy < near * near) return true;
            }
            if (next == 0 || o.pts[next - 1]->dying) break;
            --next;
            lx = px;
            ly = py;
            px = o.pts[next]->xx;
            py = o.pts[next]->yy;
        }
    }
    return false;
}

void World::measureBodies() {
    for (const auto& s : w.snakes) measureBody(*s);
}

void World::measureBody(Snake& s) {
    Box bounds(s.xx, s.yy);
    for (const auto& p : s.pts) bounds.add(p->xx, p->yy);
    bounds.read(s.bx1, s.by1, s.bx2, s.by2);
}

// Two pellets for every link of the live body, from the head back: one at the link's front end
// and one halfway along, each scattered by up to half a head's width.
void World::dropBody(const Snake& s) {
    const auto drop = [&](double x, double y) {
        const double ox = s.lsz * (random.next() - 0.5);
        const double oy = s.lsz * (random.next() - 0.5);
        const int colour = static_cast<int>(random.next() * 8);
        setSector(newFood(x + ox, y + oy, 8, true, colour));
    };
    double ax = s.xx, ay = s.yy;
    for (size_t k = s.pts.size(); k-- > 0;) {
        const SnakePoint& b = *s.pts[k];
        if (b.dying) break;
        drop(ax, ay);
        drop((ax + b.xx) / 2, (ay + b.yy) / 2);
        ax = b.xx;
        ay = b.yy;
    }
}

// The dead snake leaves the id map at once, so nothing finds it by id while it fades out.
void World::kill(Snake& s) {
    const auto it = w.os.find(s.id);
    if (it != w.os.end() && it->second.get() == &s) w.os.erase(it);
    s.id = kDeadSnakeId;
    s.dead = true;
    s.dead_amt = 0;
    s.edir = 0;
    s.collided = false;
    if (&s == w.snake.get() && playerDied) playerDied();
}

} // namespace kv
