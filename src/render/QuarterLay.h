#pragma once

#include "game/world/Segment.h"
#include "game/world/SnakePoint.h"
#include "render/TableAngle.h"

#include <memory>
#include <vector>

namespace kv {

// What a body's layout does not change along its trail: the quarters at which each point's
// curve is sampled, the spacing of the images (above 0), whether steps are measured by the
// distance table (World::tableDistance), and the box where bodies are drawn.
struct QuarterFixed {
    double t[4];
    double sep;
    bool table;
    double x1, y1, x2, y2;
};

// What runs on from one trail point to the next.
struct QuarterRun {
    double ax, ay;         // the last sample
    double m1x, m1y;       // the next curve's start: the midpoint before its point
    double cx, cy;         // its control: the point before
    double travelled;      // since the last image
    double rl;             // how much of the drawn length is left, in points
    int count;             // the images laid
    double lastX, lastY;   // the last step, for the tail tip's turn
};

// Lays trail points from `from` down to `to` (not included) as the body layout lays them point
// by point, to the bit, while the point lies a whole point or more from the drawn end (rl >= 1),
// every one of its four steps places one image at most, and `room` (the pool's size) has four
// slots past `count`. A laid image holds its step in place of its turn, as addStepSegment
// leaves it. Only the slots of the images laid are written. Gives the next point to lay: `from`
// where none was laid.
// The batches are vectorised with AVX2; without it nothing is laid here and the layout goes
// point by point, which the baseline instructions do faster than they would batches.
int layQuarters(const QuarterFixed& fixed, QuarterRun& run, const std::unique_ptr<SnakePoint>* pts, int from, int to,
                Segment* slots, int room);

// The AVX2 batches, only where hasAvx2 (elsewhere they lay nothing): for the tests, which hold
// them to the point-by-point sums.
int layQuartersAvx2(const QuarterFixed& fixed, QuarterRun& run, const std::unique_ptr<SnakePoint>* pts, int from, int to,
                    Segment* slots, int room);

// Turns the laid images in view from `from` up to `to` (not included), as turnStep does, to the
// bit, four at a time: those whose steps lie in the table's finest reach by gridTurn's sums, the
// few others one by one. Gives the first image left for turnStep: `from` without AVX2, else the
// last few that make no group of four. `at2lt` is the arctangent table, built.
int turnGrid(const std::vector<double>& at2lt, Segment* segs, int from, int to, TurnCache& cache);

} // namespace kv
