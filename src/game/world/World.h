#pragma once

#include "game/world/WorldState.h"
#include "platform/core/Random.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

// Controller fields the world reads but does not own: the frame clock, the mode flags and the
// drawing spacing. Bound once to the controller's fields (or to a test's).
struct WorldLinks {
    const double& currentTime;
    const double& vfr;   // ticks in this frame
    const int& vfrb;     // whole ticks completed in this frame
    const int& vfrb2;    // whole half-ticks completed in this frame
    const bool& single_player;
    const bool& choosing_skin;
    const double& bsep;  // drawing spacing of body discs at size 1
};

using SnakePoints = std::vector<std::unique_ptr<SnakePoint>>;

// The world's operations over its state: tables, making snakes and food, size and length,
// steering, speed and boost, and the per-frame motion of every snake.
class World {
public:
    // Works on `state`; `random` draws the looks of new snakes and the scatter of a dead one's food.
    World(WorldState& state, const WorldLinks& links, Random& random);

    // --- tables (Tables.cpp)
    // Angle tables and fade curves: built once with the controller.
    void buildTables();
    // Arctangent and distance tables for short offsets: built with the display root.
    void buildLookupTables();
    // Length tables for snakes of up to m points; nothing happens when m is the current size.
    void setMscps(double m);
    // The arena, sector, speed and turning constants of a single-player match, and length tables
    // for its snakes (MatchConstants.cpp).
    void useMatchConstants();
    // Index of a heading in the angle tables (angx, angy): 65536 steps a turn, any sign.
    static int angleIndex(double a) { return static_cast<int>(static_cast<int64_t>(a * WorldState::pm2) & 65535); }
    // Entry (col, row) of dist16t. The half-step keeps the smallest offsets from reading as no
    // distance at all.
    static double dist16Entry(int col, int row) { return length(dist16Side(col), dist16Side(row)); }
    // Length of (dx, dy), the dist16t entry for offsets under 15 in both axes once the table
    // exists. The entry is worked out as the table's builder does, to the same bit: the body
    // layout measures every sampled step of every visible body, and one square root costs less
    // than reading a 512 KB table that the rest of the frame keeps pushing out of the cache.
    // The sides are chosen before the one square root, so there is no branch between two roots.
    double tableDistance(double dx, double dy) const {
        dx = std::abs(dx);
        dy = std::abs(dy);
        const bool entry = dx < 15 && dy < 15 && !w.dist16t.empty();
        return length(entry ? dist16Side(static_cast<int>(dx * 16)) : dx, entry ? dist16Side(static_cast<int>(dy * 16)) : dy);
    }
    // Exact length of (dx, dy).
    static double length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
    // A side of an entry's offset: (i + 0.5) / 16, so that the entry's square is exactly
    // ((col + 0.5)^2 + (row + 0.5)^2) / 256, sixteen being a power of two.
    static double dist16Side(int i) { return (i + 0.5) / 16; }
    // Shown length for `whole` points and growth `part`.
    int lengthScore(int whole, double part) const;
    // Shown length of a snake.
    int lengthScore(const Snake& s) const { return lengthScore(s.sct, s.fam); }
    // How much a gain or cost counts at the given size (points plus growth); 1 without tables.
    double growthFactor(double size) const;

    // --- records (Records.cpp, Food.cpp)
    // Makes a snake and puts it first in `snakes` and under its id in `os`. `points` may be empty.
    std::shared_ptr<Snake> newSnake(int id, double x, double y, int skin, double angle, SnakePoints points);
    // Appends a pellet to `foods`; the caller sets its sector.
    Food& newFood(double x, double y, double size, bool moving, int colour);
    // The sector a pellet lies in, from its position.
    void setSector(Food& food) const;
    // Takes a pellet out of its batch (which must then be rebuilt).
    void releaseFood(Food& food);
    // Releases the pellet at `index` and moves the last pellet into its place.
    void removeFood(int index);
    // An empty list for laying out a new body, with the room of one that was used before.
    SnakePoints takeBody();
    // A point from the pool (or a new one) made fresh at (x, y).
    std::unique_ptr<SnakePoint> takePoint(double x, double y, double ebx, double eby);
    // Re-derives the length after sct or fam changed.
    void snl(Snake& s);
    // Keeps size, turning, speed and spacing in step with sct.
    void updateSize(Snake& s);
    // Index of the oldest point that is not dying, or -1 when there is none.
    static int tailIndex(const Snake& s);
    // No snakes, no player snake, no food; pooled points and pellet slots are kept.
    void emptyWorld();

    // --- steering (Steering.cpp)
    // Signed difference a - b in (-pi, pi].
    static double angleDifference(double a, double b);
    // The same heading in [0, 2pi).
    static double wrapAngle(double a);
    // Turns the snake towards a: sets wang and the turning direction.
    void steerTowards(Snake& s, double a);
    // The player's steering target from the touch controls, when the steering point moved.
    void steerPlayer();
    // Boost on or off from the touch controls.
    void setAcceleration(bool on);

    // --- speed and boost (Speed.cpp)
    // Every frame of a match: each snake's speed follows its boost state.
    void updateSpeeds();
    // One snake's boost amount and speed for this frame.
    void updateSpeed(Snake& s);
    // In the 100 ms step, for a living snake right after its eating check: boosting costs length.
    void boostCost(Snake& s);

    // --- motion (SnakeStep.cpp, NameFade.cpp)
    // Every frame outside the skin chooser: every snake moves, from the last index down.
    void stepSnakes();
    // The player's name fades out after a while.
    void fadeName();
    // The drawing spacing moves a fixed step per drawn frame towards the wanted one.
    static void easeSpacing(Snake& s);
    // Collision and arena test of a snake whose head has just advanced, in a match (Collision.cpp).
    void testCollision(Snake& s);
    // Sets the bounds (bx1, by1, bx2, by2) of every snake to its head and all its points, for
    // whoever moved bodies outside the step, before a search that skips a body out of reach.
    void measureBodies();

    // The look of a snake comes from the skin tables of the renderer, installed here:
    // `setSkin` sets the skin fields (rcv, cv, rbcs, ...), `paletteColour` gives 0xRRGGBB of a
    // colour number. Until then a snake keeps the skin id it asked for and a black palette.
    std::function<void(Snake&, int)> setSkin;
    std::function<uint32_t(int)> paletteColour;
    // The match ends here: called right after the player's snake has died (Collision.cpp).
    std::function<void()> playerDied;

private:
    // A snake record: one that left the world, made fresh, or a new one (Records.cpp).
    std::shared_ptr<Snake> takeSnake();
    // Bounds of the head and every point (Collision.cpp).
    static void measureBody(Snake& s);
    void stepSnake(size_t index);
    // Steering.cpp: the heading turns by m towards wang, the drawn head angle towards wehang.
    void turn(Snake& s, double m);
    void turnDrawnHead(Snake& s);
    // One turning step of `ang` by `step` in the direction `dir` (1 down, 2 up), stopping at
    // `want`; false when dir is neither, and nothing moved.
    static bool turnTowards(double& ang, int& dir, double want, double step);
    void layPoint(Snake& s);
    void tighten(Snake& s);
    void fadeAndEasePoints(Snake& s);
    void dropBoostFood(const SnakePoint& tail);
    void markTailDying(Snake& s);
    // Collision.cpp: the tip path against every other living snake; a dead snake's body as food.
    bool hitsOther(const Snake& s, double tx, double ty, double t1x, double t1y) const;
    void dropBody(const Snake& s);
    void kill(Snake& s);

    WorldState& w;
    WorldLinks t;
    Random& random;
    bool stepping = false; // inside stepSnakes: the bounds of every body are as its step left them
};

} // namespace kv
