#include "game/world/World.h"

#include "game/world/Box.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr size_t kAhead = 6; // points fetched ahead of the one at hand
} // namespace

// Every body's bounds are as its last step (or its birth) left them: only the step moves a
// snake and its points.
void World::stepSnakes() {
    stepping = true;
    for (size_t i = w.snakes.size(); i-- > 0;)
        if (i < w.snakes.size()) stepSnake(i);
    stepping = false;
}

void World::stepSnake(size_t index) {
    Snake& s = *w.snakes[index];
    const double m = w.mamu * t.vfr * s.scang * s.spang;
    // Never more than a point's spacing per frame, so at most one point is laid per frame.
    const double c = std::min(s.sp * t.vfr / 4, static_cast<double>(s.msl));

    if (!s.dead) {
        if (s.iiv) {
            const double dv = 0.3 * t.vfr;
            s.tsp = s.tsp < s.sp ? std::min(s.sp, s.tsp + dv) : std::max(s.sp, s.tsp - dv);
            if (s.tsp > s.fsp) s.sfr += (s.tsp - s.fsp) * t.vfr * 0.021;
            s.lengthFade().advance(t.vfrb);
            s.cfl = s.tl + s.fl;
        } else {
            s.cfl = s.tl;
        }
    }

    turn(s, m);
    turnDrawnHead(s);

    if (!s.dead) {
        const auto i = static_cast<size_t>(angleIndex(s.ang));
        s.xx += w.angx[i] * c;
        s.yy += w.angy[i] * c;
        s.chl += c / s.msl;
        if (t.single_player) testCollision(s);
        if (!s.dead && !s.pts.empty()) {
            const SnakePoint& newest = *s.pts.back();
            if (tableDistance(s.xx - newest.xx, s.yy - newest.yy) >= s.msl) layPoint(s);
        }
    }

    fadeAndEasePoints(s);
    s.headFade().advance(t.vfrb);

    if (s.dead) {
        s.dead_amt += 0.02 * t.vfr;
        // Its record and points go back to the world once nobody holds the snake (Records.cpp).
        if (s.dead_amt >= 1) w.snakes.erase(w.snakes.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (s.alive_amt < 1) {
        s.alive_amt = std::min(1.0, s.alive_amt + 0.015 * t.vfr);
    }
}

void World::easeSpacing(Snake& s) {
    if (s.sep < s.wsep)
        s.sep = std::min(s.wsep, s.sep + 0.003);
    else if (s.sep > s.wsep)
        s.sep = std::max(s.wsep, s.sep - 0.003);
}

void World::layPoint(Snake& s) {
    bool grew = false;
    if (s.fam >= 1) {
        s.fam -= 1;
        s.sct += 1;
        grew = true;
    } else {
        // The tail starts fading so that the body keeps its number of live points.
        markTailDying(s);
    }
    const SnakePoint& prev = *s.pts.back();
    s.pts.push_back(takePoint(s.xx, s.yy, s.xx - prev.xx, s.yy - prev.yy));
    tighten(s);
    updateSize(s);
    if (grew) snl(s);

    const double h = s.chl;
    s.chl = 0;
    if (s.iiv) s.headFade().start(1 - h, w.rfas);
    s.ehl = 0;
}

// Older points are pulled towards their newer neighbour, the newest two excepted: a body laid
// at full spacing packs tighter towards the tail. Near the view the move is eased for drawing.
void World::tighten(Snake& s) {
    const int k = static_cast<int>(s.pts.size()) - 3;
    if (k < 1) return;
    const SnakePoint* a = s.pts[static_cast<size_t>(k)].get();
    int n = 0;
    for (int i = k - 1; i >= 0; --i) {
        SnakePoint& q = *s.pts[static_cast<size_t>(i)];
        ++n;
        const double f = n <= 4 ? w.cst * n / 4 : w.cst;
        const double ox = q.xx, oy = q.yy;
        q.xx += (a->xx - q.xx) * f;
        q.yy += (a->yy - q.yy) * f;
        if (s.iiv) {
            const double dx = ox - q.xx, dy = oy - q.yy;
            q.fx += dx;
            q.fy += dy;
            q.addEasing(dx, dy);
        }
        a = &q;
    }
}

// Dying points fade and go back to the pool; eased points glide towards their true place. The
// last pass over the body in a step also measures its bounds, as the step leaves it.
void World::fadeAndEasePoints(Snake& s) {
    // Read once: the stores into the points below could otherwise be taken to change them.
    const double fade = 0.0015 * t.vfr;
    const int ageing = t.vfrb2;
    const double* curve = w.hfas.data();
    Box bounds(s.xx, s.yy);
    bool removed = false;
    for (size_t i = s.pts.size(); i-- > 0;) {
        // The points lie apart in memory: asking for the first two lines of a point a few ahead
        // lets its loads overlap the work on this one.
        if (i >= kAhead) {
            const auto* ahead = reinterpret_cast<const char*>(s.pts[i - kAhead].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        SnakePoint& p = *s.pts[i];
        if (p.dying) {
            p.da += fade;
            if (p.da > 1) {
                p.dying = false;
                w.points_dp.add(std::move(s.pts[i]));
                removed = true;
                continue;
            }
        }
        bounds.add(p.xx, p.yy);
        if (p.eiu == 0) continue;
        double sx = 0, sy = 0;
        // Downwards, so that a record moved into a dropped one's place was already counted.
        for (int j = p.eiu - 1; j >= 0; --j) {
            const auto r = static_cast<size_t>(j);
            p.ages[r] += ageing;
            if (p.ages[r] >= hfc) {
                p.dropEasing(j);
                continue;
            }
            const double c = curve[p.ages[r]];
            sx += p.eases[r].x * c;
            sy += p.eases[r].y * c;
        }
        p.fx = sx;
        p.fy = sy;
    }
    bounds.read(s.bx1, s.by1, s.bx2, s.by2);
    if (removed) std::erase_if(s.pts, [](const std::unique_ptr<SnakePoint>& p) { return !p; });
}

} // namespace kv
