#pragma once

#include "game/world/World.h"
#include "platform/core/Random.h"

#include <string>
#include <vector>

namespace kv {

// Controller fields the computer snakes read but do not own: the clock, the names left over by
// the leaderboard, and the far box around the view that the camera keeps.
struct BotLinks {
    const double& currentTime;
    const std::vector<std::string>& fake_names;
    const double& spx1;
    const double& spy1;
    const double& spx2;
    const double& spy2;
};

// Points of a new computer snake, chosen by the player's shown length and r in [0, 1): the
// better the player does, the bigger the snakes that turn up around it.
int botPoints(int playerScore, double r);
// The distance at which a computer snake flees from bodies, for r in [0, 1).
double botCowardice(double r);

// The computer snakes of a match: their birth near the player, their steering (flee from bodies,
// seek food, now and then chase the player or dash) and their silent removal far from the view.
// The same steering can drive the player's snake, so that a match plays itself.
class Bots {
public:
    // Works on the world's state through its operations; `random` draws every choice.
    Bots(WorldState& state, World& worldRef, const BotLinks& links, Random& randomRef)
        : w(state), world(worldRef), t(links), random(randomRef) {}

    // In the 100 ms step, after eating and boost cost: at most one birth every 800 ms while fewer
    // than 15 snakes exist.
    void birth();
    // In the 100 ms step, right after birth: every computer snake picks its course.
    void steer();
    // Every 1500 ms: computer snakes with no live point inside the far box leave at once.
    void removeFar();
    // Steers the player's snake by the computer snakes' rules (without chasing itself), keeping
    // it off the arena edge. For watching and benchmarking long matches. The first call for a
    // snake gives it a computer snake's caution.
    void autopilot(Snake& player);

    // No new chase may start before this time; one value for all computer snakes.
    double allow_violence_after_tm = 0;
    // Time of the last birth attempt.
    double last_fake_snake_creation_tm = 0;

private:
    struct Step {
        double x, y, dx, dy;
    };

    int freeId();
    bool layBody(double hx, double hy, double& a, int n);
    bool crowded(double x, double y) const;
    const SnakePoint* nearestObstacle(Snake& s);
    void switchSide(Snake& s, bool obstacle);
    void chooseFood(Snake& s, bool dueWithoutTime);
    void updateChase(Snake& s, const Snake& player);
    void updateDash(Snake& s);
    double fleeAngle(const Snake& s, const SnakePoint& p) const;
    bool insideFarBox(const Snake& s) const;

    WorldState& w;
    World& world;
    BotLinks t;
    Random& random;
    // Reused by every birth: the laid-out body before it becomes points.
    std::vector<Step> body;
};

} // namespace kv
