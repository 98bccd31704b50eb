#include "render/Renderer.h"

#include "render/QuarterLay.h"
#include "render/StepLength.h"
#include "render/TableAngle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

namespace {
constexpr double kStep = 0.25; // trail curves are sampled at quarters
constexpr int kRetry = 8;      // points laid one by one after one that a batch could not lay

struct Vec {
    double x, y;
};
Vec lerp(Vec a, Vec b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Vec mid(Vec a, Vec b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
// The quadratic curve from a through the control c to b, by repeated interpolation.
Vec curve(Vec a, Vec c, Vec b, double t) { return lerp(lerp(a, c, t), lerp(c, b, t), t); }

// The oldest part of a trail that lies wholly off screen: every drawn point from the oldest up to
// `last` lies in one box that misses the body box, and `length` is at least the trail's length
// from the oldest point up to the one before `last`.
struct OffTail {
    int last = -1;
    double length = 0;
};
OffTail offTail(const SnakePoints& pts, double x1, double y1, double x2, double y2) {
    // A hair inside the box counts as touching it: an image placed by interpolation may round
    // a little outside the points' own box.
    constexpr double kHair = 1e-6;
    OffTail tail;
    double lx = 0, ly = 0, before = 0;
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t i = 0; i < pts.size(); ++i) {
        const double x = pts[i]->xx + pts[i]->fx, y = pts[i]->yy + pts[i]->fy;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        if (!(maxX < x1 - kHair || minX > x2 + kHair || maxY < y1 - kHair || minY > y2 + kHair)) break;
        tail.length = before;
        if (i > 0) before += World::length(x - lx, y - ly);
        tail.last = static_cast<int>(i);
        lx = x;
        ly = y;
    }
    return tail;
}

// A body's layout may end where the rest of its trail lies off screen (offTail): nothing it
// would still lay is drawn. The images already laid must look the same, though: the last two
// keep their shadows, and the head's shadows stay as they are, only while those two are hidden
// and the body has ten or more.
bool lastTwoHidden(const std::vector<Segment>& segments, int count) {
    return count >= 10 && !segments[static_cast<size_t>(count - 1)].iiv && !segments[static_cast<size_t>(count - 2)].iiv;
}

// The box around the view where bodies are drawn (DisplayState's bpx1 .. bpy2).
struct ViewBox {
    double x1, y1, x2, y2;
    bool holds(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool meets(double ax, double ay, double sx, double sy) const {
        return !(std::max(ax, sx) < x1 || std::min(ax, sx) > x2 || std::max(ay, sy) < y1 || std::min(ay, sy) > y2);
    }
};

} // namespace

bool Renderer::inBodyBox(double x, double y) const { return ViewBox{d.bpx1, d.bpy1, d.bpx2, d.bpy2}.holds(x, y); }

Segment& Renderer::nextSegment() {
    if (img.sgp == static_cast<int>(img.segments.size())) {
        img.segments.emplace_back();
        img.sgc = static_cast<int>(img.segments.size());
    }
    return img.segments[static_cast<size_t>(img.sgp++)];
}

void Renderer::addSegment(double x, double y, Turn turn) {
    Segment& seg = nextSegment();
    seg.iiv = inBodyBox(x, y);
    if (!seg.iiv) return;
    seg.x = x;
    seg.y = y;
    seg.ca = turn.c;
    seg.sa = turn.s;
}

// Until turnSegments, a laid image holds the step it lies on in place of its turn: the turns are
// worked out in one pass at the end, off the spacing's chain of sums.
void Renderer::addStepSegment(double x, double y, double dx, double dy) { addSegment(x, y, {dx, dy}); }

void Renderer::turnSegments() {
    int j = w.at2lt.empty() ? 1 : turnGrid(w.at2lt, img.segments.data(), 1, img.sgp, img.turn_cache);
    for (; j < img.sgp; ++j) {
        Segment& seg = img.segments[static_cast<size_t>(j)];
        if (seg.iiv) turnStep(w.at2lt, seg, img.turn_cache);
    }
}

// Lays body image positions `sep` apart along the sampled trail: a step from a to s, `length` long,
// places as many segments as the spacing allows, carrying the remainder into the next step.
void Renderer::spaceStep(double ax, double ay, double sx, double sy, double length, double sep, double& travelled) {
    double dx = sx - ax, dy = sy - ay;
    if (travelled + length < sep || sep <= 0 || length <= 0) {
        travelled += length;
        return;
    }
    // Mostly the step reaches only one more image: under one and a half spacings the quotient
    // cannot round to 2, so its floor is 1 without the division.
    const double reach = travelled + length;
    const int count = reach < 1.5 * sep ? 1 : static_cast<int>(std::floor(reach / sep));
    travelled = travelled + length - count * sep;
    // Off screen the segments only keep their numbers: the images further along are coloured
    // and sized by their place in the body.
    if (!ViewBox{d.bpx1, d.bpy1, d.bpx2, d.bpy2}.meets(ax, ay, sx, sy)) {
        for (int i = 0; i < count; ++i) nextSegment().iiv = false;
        return;
    }
    double before = travelled + count * sep - length;
    for (int i = 1; i <= count; ++i) {
        double along = (i * sep - before) / length;
        addStepSegment(ax + dx * along, ay + dy * along, dx, dy);
    }
}

// The head, then images spaced evenly along quadratic curves through the trail's midpoints,
// then the tail tip.
void Renderer::layBodySegments(const Snake& s) {
    img.sgp = 0;
    Vec head{s.xx, s.yy};
    addSegment(head.x, head.y, turnOf(s.ang));

    double c = s.chl + s.fchl;
    double rem = std::fmod(c, kStep);
    if (rem < 0) rem += kStep;
    double n = kStep - rem;
    double rl = s.cfl + 1 - kStep * std::ceil(c / kStep);

    Vec a = head, m1 = head, prev = head;
    Vec lastStep{0, 0};
    double travelled = 0;
    bool done = false, cut = false, tried = false;
    const bool table = !w.dist16t.empty();
    QuarterFixed quick{{n, n + kStep, n + 2 * kStep, n + 3 * kStep}, s.sep, table, d.bpx1, d.bpy1, d.bpx2, d.bpy2};
    int retry = static_cast<int>(s.pts.size()); // batches are tried below this point
    const OffTail tail = img.trail_cut ? offTail(s.pts, d.bpx1, d.bpy1, d.bpx2, d.bpy2) : OffTail{};
    for (int i = static_cast<int>(s.pts.size()) - 1; i >= 0 && !done && rl > -kStep; --i) {
        // Tried once: the bound on the rest only grows looser further along.
        if (!tried && i + 3 <= tail.last && lastTwoHidden(img.segments, img.sgp)) {
            tried = true;
            cut = endsHere(s, i, a.x, a.y, travelled, tail.length);
            if (cut) break;
        }
        // Far from the drawn end all four quarters are taken whole, and mostly each step places
        // one image at most, into the pool as it stands: a run of such points is laid at once,
        // up to the next point where the layout may end.
        if (img.quick_lay && rl >= 1 && s.sep > 0 && i < retry) {
            int to = -1;
            if (!tried) to = i + 3 > tail.last ? std::max(tail.last - 3, -1) : i - 1;
            QuarterRun run{a.x, a.y, m1.x, m1.y, prev.x, prev.y, travelled, rl, img.sgp, lastStep.x, lastStep.y};
            const int next = layQuarters(quick, run, s.pts.data(), i, to, img.segments.data(), img.sgc);
            if (next < i) {
                a = {run.ax, run.ay};
                m1 = {run.m1x, run.m1y};
                prev = {run.cx, run.cy};
                travelled = run.travelled;
                rl = run.rl;
                img.sgp = run.count;
                lastStep = {run.lastX, run.lastY};
                // The point the batches stopped at goes point by point.
                retry = next;
                i = next + 1;
                continue;
            }
            // The steps of this body are long for its spacing here: the next few points are
            // likely the same.
            retry = i - kRetry;
        }
        const SnakePoint& point = *s.pts[static_cast<size_t>(i)];
        Vec p{point.xx + point.fx, point.yy + point.fy};
        Vec m2 = mid(prev, p);
        // The curve's samples first and then their lengths, so that the lengths do not wait on
        // one another; the spacing then runs through them in order.
        // Cleared, so that the steps past a short last point measure numbers, not leftovers.
        Vec samples[5]{};
        samples[0] = a;
        int taken = 0;
        while (taken < 4) {
            Vec sample = curve(m1, prev, m2, n + taken * kStep);
            if (rl < 0) {
                sample.x += (sample.x - a.x) * rl / kStep;
                sample.y += (sample.y - a.y) * rl / kStep;
            }
            a = samples[++taken] = sample;
            if (rl < 1) {
                rl -= kStep;
                if (rl <= -kStep) {
                    done = true;
                    break;
                }
            }
        }
        double lengths[4];
        stepLengths(world, table, &samples[0].x, &samples[1].x, &samples[2].x, lengths);
        stepLengths(world, table, &samples[2].x, &samples[3].x, &samples[4].x, lengths + 2);
        for (int k = 0; k < taken; ++k) {
            // Most steps are shorter than the spacing and place nothing: they only add up.
            if (travelled + lengths[k] < s.sep) travelled += lengths[k];
            else spaceStep(samples[k].x, samples[k].y, samples[k + 1].x, samples[k + 1].y, lengths[k], s.sep, travelled);
        }
        lastStep = {samples[taken].x - samples[taken - 1].x, samples[taken].y - samples[taken - 1].y};
        if (!done && rl >= 1) rl -= 1;
        m1 = m2;
        prev = p;
    }
    if (!cut) addStepSegment(a.x, a.y, lastStep.x, lastStep.y);
    turnSegments();
}

// Whether the rest of the trail from before point i, at the sample (ax, ay) with `travelled`
// since the last image, provably fits in the pool: the images' stretch depends on the largest
// count any body has needed (sgc), which a shortened layout must not hide. Its length is bounded by the points' own path: a curve is no
// longer than its control points' path, a chord no longer than its curve, and a table distance
// over by at most the diagonal of half a table step.
bool Renderer::endsHere(const Snake& s, int i, double ax, double ay, double travelled, double offLength) const {
    constexpr double kTableSlack = std::numbers::sqrt2 / 32;
    if (s.sep <= 0) return false;
    const SnakePoint& p = *s.pts[static_cast<size_t>(i + 2)];
    const double path = World::length(ax - (p.xx + p.fx), ay - (p.yy + p.fy)) + offLength;
    const double rest = path * (1 + 1e-9) + 4 * (i + 1) * kTableSlack;
    // Rounding of the running spacing may place one more, and the tail tip is one more again.
    return img.sgp + (travelled + rest) / s.sep + 2 <= img.sgc;
}

} // namespace kv
