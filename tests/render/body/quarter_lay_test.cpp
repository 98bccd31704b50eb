#include "game/logic/LogicFixture.h"
#include "render/QuarterLay.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace kv {

using test::LogicFixture;

namespace {
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameSegment(const Segment& a, const Segment& b) {
    return sameBits(a.ca, b.ca) && sameBits(a.sa, b.sa) && sameBits(a.x, b.x) && sameBits(a.y, b.y) && a.iiv == b.iiv;
}

bool sameRun(const QuarterRun& a, const QuarterRun& b) {
    return sameBits(a.ax, b.ax) && sameBits(a.ay, b.ay) && sameBits(a.m1x, b.m1x) && sameBits(a.m1y, b.m1y) &&
           sameBits(a.cx, b.cx) && sameBits(a.cy, b.cy) && sameBits(a.travelled, b.travelled) && sameBits(a.rl, b.rl) &&
           a.count == b.count && sameBits(a.lastX, b.lastX) && sameBits(a.lastY, b.lastY);
}

// A trail of `n` points `gap` apart, turning by `bend` a point and wobbling by `wobble` across.
std::vector<std::unique_ptr<SnakePoint>> trail(int n, double gap, double bend, double wobble) {
    std::vector<std::unique_ptr<SnakePoint>> pts;
    double x = 3.3, y = -7.1, a = 0.4;
    for (int k = 0; k < n; ++k) {
        auto p = std::make_unique<SnakePoint>();
        p->xx = x;
        p->yy = y;
        p->fx = (k % 3 - 1) * wobble;
        p->fy = (k % 2) * wobble;
        pts.push_back(std::move(p));
        a += bend;
        x += gap * std::cos(a);
        y += gap * std::sin(a);
    }
    return pts;
}
} // namespace

// The AVX2 batches lay what the baseline lays, to the bit: the slots (placed or only written),
// the count, the remainder, the curve carried on and the point they stop at. The trails take
// short and long steps for their spacing (some past what one step may place, where both must
// stop at the same point), steps on both sides of the distance table's reach, sharp turns,
// tiny and no steps, with and without the table, near and across the box's edges, and rooms
// that end the run early.
TEST(QuarterLay, Avx2BatchesLayWhatTheBaselineLays) {
    KV_REQUIRE_COMPONENT(hasAvx2(), "a processor with AVX2");
    struct Trail {
        int points;
        double gap, bend, wobble;
    };
    const std::vector<Trail> trails{{120, 42, 0.02, 0}, {90, 42, 0.5, 1.5}, {60, 10, -0.3, 0.01}, {80, 70, 0.1, 0},
                                    {40, 0.05, 0.7, 0},  {30, 0, 0, 0},    {70, 120, 0.05, 3}};
    const std::vector<double> seps{0.7, 6, 11.3, 40};
    const std::vector<double> starts{0.25, 0.1, 1e-9};
    struct Box {
        double x1, y1, x2, y2;
    };
    const std::vector<Box> boxes{{-1e6, -1e6, 1e6, 1e6}, {-50, -80, 300, 40}, {3.3, -7.1, 3.3, -7.1}, {1e5, 1e5, 2e5, 2e5}};
    int stopped = 0, whole = 0, laid = 0;
    for (const Trail& shape : trails) {
        const auto pts = trail(shape.points, shape.gap, shape.bend, shape.wobble);
        for (double sep : seps) {
            for (double n : starts) {
                for (const Box& box : boxes) {
                    for (bool table : {true, false}) {
                        for (int room : {4000, 37}) {
                            const QuarterFixed fixed{{n, n + 0.25, n + 0.5, n + 0.75}, sep, table, box.x1, box.y1, box.x2, box.y2};
                            const SnakePoint& head = *pts.back();
                            const QuarterRun start{head.xx, head.yy, head.xx, head.yy, head.xx, head.yy, 0.3 * sep,
                                                   shape.points + 0.5, 1, 0, 0};
                            std::vector<Segment> base(4000), wide(4000);
                            QuarterRun b = start, w = start;
                            const int from = shape.points - 2;
                            const int bi = layQuartersBase(fixed, b, pts.data(), from, -1, base.data(), room);
                            const int wi = layQuartersAvx2(fixed, w, pts.data(), from, -1, wide.data(), room);
                            ASSERT_EQ(bi, wi) << shape.gap << " " << sep << " " << n;
                            ASSERT_TRUE(sameRun(b, w)) << shape.gap << " " << sep << " " << n;
                            for (size_t j = 0; j < base.size(); ++j)
                                ASSERT_TRUE(sameSegment(base[j], wide[j])) << "slot " << j << " " << shape.gap << " " << sep;
                            stopped += bi >= 0 && bi < from;
                            whole += bi < 0;
                            laid += b.count > 1;
                        }
                    }
                }
            }
        }
    }
    // Both ways of ending and real layouts were met.
    EXPECT_GT(stopped, 0);
    EXPECT_GT(whole, 0);
    EXPECT_GT(laid, 0);
}

// Over a seeded match, every body laid with its runs of points in batches gives the very
// segments, turns and count of the point-by-point layout.
TEST_F(LogicFixture, BatchedBodyLayoutLaysWhatThePointByPointLayoutLays) {
    build();
    frames(8);
    logic->autopilot = true;
    logic->startMatch();
    int bodies = 0;
    for (int round = 0; round < 40; ++round) {
        frames(25);
        for (const auto& s : logic->snakes) {
            logic->quick_lay = false;
            logic->renderer.layBodySegments(*s);
            const std::vector<Segment> single(logic->segments.begin(), logic->segments.begin() + logic->sgp);
            logic->quick_lay = true;
            logic->renderer.layBodySegments(*s);
            ASSERT_EQ(logic->sgp, static_cast<int>(single.size())) << "snake " << s->id << " in round " << round;
            for (size_t j = 0; j < single.size(); ++j) {
                // Off the view only the count matters: where the segment lies is left as it was.
                const Segment& seg = logic->segments[j];
                ASSERT_EQ(seg.iiv, single[j].iiv) << "segment " << j << " of snake " << s->id << " in round " << round;
                if (seg.iiv) {
                    ASSERT_TRUE(sameSegment(seg, single[j])) << "segment " << j << " of snake " << s->id;
                }
            }
            ++bodies;
        }
    }
    EXPECT_GT(bodies, 0);
}

} // namespace kv
