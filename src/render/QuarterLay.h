#pragma once

#include "game/world/Segment.h"

namespace kv {

// One trail point of a body far from its drawn end: the quadratic curve from m1 through the
// control c to m2 sampled at the four quarters t, each step from the last sample measured by its
// table distance (World::tableDistance) and body images placed `sep` apart along the steps.
struct QuarterPoint {
    double ax, ay;                     // the sample before the point's first
    double m1x, m1y, cx, cy, m2x, m2y; // the curve
    double t[4];                       // the quarters along it
    double sep;                        // the spacing, above 0
    bool table;                        // whether the distance table is built
    double x1, y1, x2, y2;             // the box where bodies are drawn
};

// The point's four samples, the last of them the next point's first.
struct QuarterSamples {
    double x[4], y[4];
};

// Lays one point as the body layout lays it step by step, to the bit: writes the four samples,
// and where the spacing places an image, the next slot of `slots` gets it (its step's vector in
// place of its turn, and whether it is near the view), `count` and `travelled` moving on. The
// four slots from `count` on must exist: a slot is written whether or not the image is placed,
// so that no branch waits on the spacing. Gives false, writing no slot and leaving `count` and
// `travelled` alone, where a step would reach one and a half spacings or more: the caller then
// lays the point step by step. Vectorised with AVX2 where the processor has it.
bool layQuarters(const QuarterPoint& in, QuarterSamples& out, Segment* slots, int& count, double& travelled);

// The same on the baseline instructions alone, and on AVX2 (only where hasAvx2; elsewhere the
// baseline): for the tests, which hold the two to the same bits.
bool layQuartersBase(const QuarterPoint& in, QuarterSamples& out, Segment* slots, int& count, double& travelled);
bool layQuartersAvx2(const QuarterPoint& in, QuarterSamples& out, Segment* slots, int& count, double& travelled);
bool hasAvx2();

} // namespace kv
