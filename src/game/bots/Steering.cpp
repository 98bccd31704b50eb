#include "game/bots/Bots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

namespace {
constexpr double kVeer = 0.26;         // radians off the straight line away from an obstacle
constexpr double kChaseLead = 95;      // a chaser aims this far ahead of the player's head
constexpr double kSideSwitch = 2000;   // ms without obstacles before the fleeing side changes
constexpr double kEdgeMargin = 1500;   // the autopilot turns back this far inside the arena edge
constexpr int kIgnoredPlayerPoints = 2; // the player's newest points: bots may cut in front

double chebyshev(double dx, double dy) { return std::max(std::abs(dx), std::abs(dy)); }
double towards(const Snake& s, double x, double y) { return std::atan2(y - s.yy, x - s.xx); }
} // namespace

void Bots::steer() {
    if (!w.snake) return;
    const Snake& player = *w.snake;
    world.measureBodies(); // for nearestObstacle; steering moves nothing
    for (size_t i = w.snakes.size(); i-- > 0;) {
        Snake& s = *w.snakes[i];
        if (&s == &player) continue;
        const SnakePoint* obstacle = nearestObstacle(s);
        switchSide(s, obstacle != nullptr);
        chooseFood(s, false);
        updateChase(s, player);
        updateDash(s);
        s.accelerating = s.violent || s.excited;

        double a;
        if (obstacle) {
            a = fleeAngle(s, *obstacle);
        } else if (s.violent) {
            a = towards(s, player.xx + std::cos(player.ang) * kChaseLead, player.yy + std::sin(player.ang) * kChaseLead);
        } else if (s.target_food) {
            a = towards(s, s.target_food->xx, s.target_food->yy);
        } else {
            a = towards(s, player.xx, player.yy);
        }
        world.steerTowards(s, a);
    }
}

void Bots::autopilot(Snake& player) {
    if (player.dead) return;
    // The player's snake is born without caution (it is the player's to steer): without one it
    // would see no obstacle and never flee.
    if (player.cowardice == 0) player.cowardice = botCowardice(random.next());
    world.measureBodies();
    const SnakePoint* obstacle = nearestObstacle(player);
    switchSide(player, obstacle != nullptr);
    // Unlike a new computer snake, the player's snake goes for food from the start.
    chooseFood(player, true);
    updateDash(player);
    player.accelerating = player.excited;

    const double fromCentre = std::hypot(player.xx - w.gameRadius, player.yy - w.gameRadius);
    double a;
    if (fromCentre > w.gameRadius98 - kEdgeMargin) {
        a = towards(player, w.gameRadius, w.gameRadius);
    } else if (obstacle) {
        a = fleeAngle(player, *obstacle);
    } else if (player.target_food) {
        a = towards(player, player.target_food->xx, player.target_food->yy);
    } else {
        a = towards(player, w.gameRadius, w.gameRadius);
    }
    world.steerTowards(player, a);
}

// The nearest body point within the fleeing distance, by the larger of |dx| and |dy|. Seeing
// one puts off the next choice of food, so a snake that had to flee looks for food afresh soon.
// Needs the bounds of every body (World::measureBodies): no point of a body whose bounds lie
// out of reach can be nearer.
const SnakePoint* Bots::nearestObstacle(Snake& s) {
    double reach = s.accelerating ? 2 * s.cowardice : s.cowardice;
    const Snake* player = w.snake.get();
    const SnakePoint* found = nullptr;
    for (size_t i = w.snakes.size(); i-- > 0;) {
        const Snake& o = *w.snakes[i];
        if (&o == &s) continue;
        const double gapX = std::max({0.0, o.bx1 - s.xx, s.xx - o.bx2});
        const double gapY = std::max({0.0, o.by1 - s.yy, s.yy - o.by2});
        if (std::max(gapX, gapY) >= reach) continue;
        const int skip = &o == player ? kIgnoredPlayerPoints : 0;
        int m = 0;
        for (size_t j = o.pts.size(); j-- > 0;) {
            const SnakePoint& p = *o.pts[j];
            if (p.dying) break;
            if (++m <= skip) continue;
            const double d = chebyshev(p.xx - s.xx, p.yy - s.yy);
            if (d >= reach) continue;
            if (!found) s.change_target_after_mtm = t.currentTime + 1000 + static_cast<int>(random.next() * 500);
            reach = d;
            found = &p;
        }
    }
    return found;
}

void Bots::switchSide(Snake& s, bool obstacle) {
    if (obstacle || t.currentTime - s.last_avoidance_dir_change_mtm <= kSideSwitch) return;
    s.last_avoidance_dir_change_mtm = t.currentTime;
    s.avoidance_dir = s.avoidance_dir == 1 ? 2 : 1;
}

// `dueWithoutTime`: whether a snake that never had a target-change time may choose now.
void Bots::chooseFood(Snake& s, bool dueWithoutTime) {
    const bool due = s.change_target_after_mtm ? t.currentTime > *s.change_target_after_mtm : dueWithoutTime;
    if (!due && !(s.target_food && s.target_food->eaten)) return;
    std::shared_ptr<Food> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = w.totalFoods; i >= 0; --i) {
        const std::shared_ptr<Food>& f = w.foods[static_cast<size_t>(i)];
        if (f->eaten) continue;
        const double d = chebyshev(f->xx - s.xx, f->yy - s.yy);
        if (d < bestDistance) {
            bestDistance = d;
            best = f;
        }
    }
    if (!best) return;
    s.target_food = std::move(best);
    s.change_target_after_mtm = t.currentTime + 3000 + static_cast<int>(random.next() * 500);
}

// Only snakes of some size chase, and only a player of some size is chased; one chase start
// holds every other back for a while, the less the bigger the player is.
void Bots::updateChase(Snake& s, const Snake& player) {
    const double now = t.currentTime;
    if (s.violent) {
        if (now > s.stop_violence_after_tm) s.violent = false;
        return;
    }
    if (s.sct <= 10 || player.sct <= 7 || now <= allow_violence_after_tm) return;
    if (random.next() >= 0.3) return;
    s.violent = true;
    allow_violence_after_tm = now + 16000 - (player.sct - 7) * 25;
    s.stop_violence_after_tm = now + 4000 + std::floor(random.next() * 7500);
}

void Bots::updateDash(Snake& s) {
    const double now = t.currentTime;
    if (s.excited) {
        if (now > s.stop_excitement_after_tm) s.excited = false;
        return;
    }
    if (s.sct <= 10 || random.next() >= 0.001) return;
    s.excited = true;
    s.stop_excitement_after_tm = now + 500 + std::floor(random.next() * 3000);
}

// Straight away from the point, veering to the snake's current side.
double Bots::fleeAngle(const Snake& s, const SnakePoint& p) const {
    return std::atan2(s.yy - p.yy, s.xx - p.xx) + (s.avoidance_dir == 1 ? kVeer : -kVeer);
}

} // namespace kv
