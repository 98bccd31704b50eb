#include "game/logic/LogicFixture.h"
#include "render/Avx2.h"
#include "render/QuarterLay.h"

#include <algorithm>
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

// The batches' work one lane at a time, as Renderer::layBodySegments and spaceStep do it
// point by point: the curve by repeated interpolation, World::tableDistance, the spacing's sums.
// `far` counts the images placed by steps that reach 1.5 spacings or more.
int layOneByOne(const QuarterFixed& f, QuarterRun& r, const std::unique_ptr<SnakePoint>* pts, int from, int to,
                Segment* slots, int room, int& far) {
    QuarterRun at = r;
    int i = from;
    for (; i > to && at.rl >= 1 && at.count + 4 <= room; --i) {
        const SnakePoint& point = *pts[i];
        const double px = point.xx + point.fx, py = point.yy + point.fy;
        const double m2x = (at.cx + px) / 2, m2y = (at.cy + py) / 2;
        double x[5], y[5], length[4];
        x[0] = at.ax;
        y[0] = at.ay;
        for (int k = 0; k < 4; ++k) {
            // The curve by repeated interpolation, as lerp(lerp(m1, c, t), lerp(c, m2, t), t).
            const double t = f.t[k];
            const double ux = at.m1x + (at.cx - at.m1x) * t, vx = at.cx + (m2x - at.cx) * t;
            const double uy = at.m1y + (at.cy - at.m1y) * t, vy = at.cy + (m2y - at.cy) * t;
            x[k + 1] = ux + (vx - ux) * t;
            y[k + 1] = uy + (vy - uy) * t;
            // World::tableDistance: under 15 on both axes an entry's sides are (cell + 0.5) / 16.
            double ex = std::abs(x[k + 1] - x[k]), ey = std::abs(y[k + 1] - y[k]);
            if (f.table && ex < 15 && ey < 15) {
                ex = (static_cast<int>(ex * 16) + 0.5) / 16;
                ey = (static_cast<int>(ey * 16) + 0.5) / 16;
            }
            length[k] = std::sqrt(ex * ex + ey * ey);
        }
        // Renderer::spaceStep's sums, where each step places one image at most: below 31/16
        // spacings its count, the floor of the quotient, is 1.
        double after[4], run = at.travelled;
        bool place[4], bad = false;
        for (int k = 0; k < 4; ++k) {
            const double reach = run + length[k];
            bad |= !(reach < 1.9375 * f.sep);
            place[k] = reach >= f.sep && length[k] > 0;
            if (!bad && place[k]) {
                EXPECT_EQ(std::floor(reach / f.sep), 1.0) << reach << " over " << f.sep;
                far += reach >= 1.5 * f.sep;
            }
            run = reach - (place[k] ? f.sep : 0.0);
            after[k] = run;
        }
        if (bad) break;
        for (int k = 0; k < 4; ++k) {
            const double before = after[k] + f.sep - length[k];
            const double along = (f.sep - before) / length[k];
            const double dx = x[k + 1] - x[k], dy = y[k + 1] - y[k];
            Segment& seg = slots[at.count];
            seg.ca = dx;
            seg.sa = dy;
            seg.x = x[k] + dx * along;
            seg.y = y[k] + dy * along;
            seg.iiv = !(std::max(x[k], x[k + 1]) < f.x1 || std::min(x[k], x[k + 1]) > f.x2 ||
                        std::max(y[k], y[k + 1]) < f.y1 || std::min(y[k], y[k + 1]) > f.y2) &&
                      seg.x >= f.x1 && seg.x <= f.x2 && seg.y >= f.y1 && seg.y <= f.y2;
            at.count += place[k];
        }
        at = {x[4], y[4], m2x, m2y, px, py, run, at.rl - 1, at.count, x[4] - x[3], y[4] - y[3]};
    }
    r = at;
    return i;
}

// A trail of `n` points from the origin `gap` apart, first heading `heading`, turning by `bend`
// a point and wobbling by `wobble` across.
std::vector<std::unique_ptr<SnakePoint>> trail(int n, double gap, double heading, double bend, double wobble) {
    std::vector<std::unique_ptr<SnakePoint>> pts;
    double x = 0, y = 0, a = heading - bend;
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

// The AVX2 batches lay what the point-by-point sums lay, to the bit: the slots laid, the count,
// the remainder, the curve carried on and the point they stop at. The trails take short and
// long steps for their spacing (some past what one step may place, where both must
// stop at the same point), steps on both sides of the distance table's reach, sharp turns,
// tiny and no steps, with and without the table, near and across the box's edges, and rooms
// that end the run early.
TEST(QuarterLay, Avx2BatchesLayWhatThePointByPointSumsLay) {
    KV_REQUIRE_COMPONENT(hasAvx2(), "a processor with AVX2");
    struct Trail {
        int points;
        double gap, heading, bend, wobble;
    };
    // The straight one along x has steps of exact sizes, which the spacing 10.5 meets exactly.
    const std::vector<Trail> trails{{120, 42, 0.4, 0.02, 0}, {90, 42, 0.4, 0.5, 1.5}, {60, 10, 0.4, -0.3, 0.01},
                                    {80, 70, 0.4, 0.1, 0},   {40, 0.05, 0.4, 0.7, 0}, {30, 0, 0.4, 0, 0},
                                    {70, 120, 0.4, 0.05, 3}, {50, 42, 0, 0, 0}};
    const std::vector<double> seps{0.7, 6, 10.5, 11.3, 40};
    const std::vector<double> starts{0.25, 0.1, 1e-9};
    struct Box {
        double x1, y1, x2, y2;
    };
    const std::vector<Box> boxes{{-1e6, -1e6, 1e6, 1e6}, {-50, -80, 300, 40}, {0, 0, 0, 0}, {1e5, 1e5, 2e5, 2e5}};
    int stopped = 0, whole = 0, laid = 0, far = 0;
    // One run down a whole trail from its head, `first` spacings already travelled.
    const auto compare = [&](const std::vector<std::unique_ptr<SnakePoint>>& pts, const QuarterFixed& fixed, double first,
                             int room) {
        const SnakePoint& head = *pts.back();
        const int from = static_cast<int>(pts.size()) - 2;
        const QuarterRun start{head.xx, head.yy, head.xx, head.yy, head.xx, head.yy, first * fixed.sep, from + 2.5, 1, 0, 0};
        std::vector<Segment> one(4000), batched(4000);
        QuarterRun o = start, q = start;
        const int oi = layOneByOne(fixed, o, pts.data(), from, -1, one.data(), room, far);
        const int qi = layQuartersAvx2(fixed, q, pts.data(), from, -1, batched.data(), room);
        ASSERT_EQ(oi, qi);
        ASSERT_TRUE(sameRun(o, q));
        for (size_t j = 0; j < static_cast<size_t>(o.count); ++j) ASSERT_TRUE(sameSegment(one[j], batched[j])) << "slot " << j;
        // Nothing is written past the room.
        for (size_t j = static_cast<size_t>(room); j < batched.size(); ++j) ASSERT_TRUE(sameSegment(batched[j], Segment{})) << "slot " << j;
        stopped += oi >= 0 && oi < from;
        whole += oi < 0;
        laid += o.count > 1;
    };
    for (const Trail& shape : trails) {
        const auto pts = trail(shape.points, shape.gap, shape.heading, shape.bend, shape.wobble);
        for (double sep : seps) {
            for (double n : starts) {
                for (const Box& box : boxes) {
                    for (bool table : {true, false}) {
                        const QuarterFixed fixed{{n, n + 0.25, n + 0.5, n + 0.75}, sep, table, box.x1, box.y1, box.x2, box.y2};
                        for (int room : {4000, 37}) {
                            for (double first : {0.0, 0.3}) {
                                SCOPED_TRACE(testing::Message() << "trail " << shape.gap << "/" << shape.bend << " sep " << sep
                                                                << " from " << n << " table " << table << " room " << room
                                                                << " first " << first);
                                compare(pts, fixed, first, room);
                                if (HasFatalFailure()) return;
                            }
                        }
                    }
                }
            }
        }
    }
    // Both ways of ending, real layouts and steps that reach far past a spacing were met.
    EXPECT_GT(far, 0);
    EXPECT_GT(stopped, 0);
    EXPECT_GT(whole, 0);
    EXPECT_GT(laid, 0);
}

// The images' turns four at a time are those of turnStep one by one, to the bit: steps inside
// the finest reach and on its edges, just past them, far, tiny and none, in view or not, in
// groups of four and a last few.
TEST(QuarterLay, TurnsFourAtATimeAreTheOneByOneTurns) {
    KV_REQUIRE_COMPONENT(hasAvx2(), "a processor with AVX2");
    const std::vector<double> table(1 << 16); // the turns only ask whether it is built
    const std::vector<double> sides{0, 1e-9, -1e-9, 0.0624, 0.0626, -0.0625, 0.3, -2.7, 3.1416, 14.99, -15, 15, -15.01, 40, -126.9, 500, NAN};
    std::vector<Segment> one, four;
    int k = 0;
    for (double ca : sides) {
        for (double sa : sides) {
            Segment seg;
            seg.ca = ca;
            seg.sa = sa;
            seg.x = k;
            seg.iiv = k % 7 != 3 && k % 11 != 5;
            one.push_back(seg);
            ++k;
        }
    }
    four = one;
    TurnCache cacheOne, cacheFour;
    const int to = static_cast<int>(one.size());
    for (int j = 1; j < to; ++j) {
        if (one[static_cast<size_t>(j)].iiv) turnStep(table, one[static_cast<size_t>(j)], cacheOne);
    }
    int j = turnGrid(table, four.data(), 1, to, cacheFour);
    EXPECT_GT(j, to - 4);
    for (; j < to; ++j) {
        if (four[static_cast<size_t>(j)].iiv) turnStep(table, four[static_cast<size_t>(j)], cacheFour);
    }
    for (size_t i = 0; i < one.size(); ++i) ASSERT_TRUE(sameSegment(one[i], four[i])) << "image " << i << ": " << one[i].ca << ", " << one[i].sa;
}

// Over a seeded match, every body laid with its runs of points in batches gives the very
// segments, turns and count of the point-by-point layout.
TEST_F(LogicFixture, BatchedBodyLayoutLaysWhatThePointByPointLayoutLays) {
    KV_REQUIRE_COMPONENT(hasAvx2(), "a processor with AVX2");
    int bodies = 0;
    eachSnakeOfAMatch(40, [&](Snake& s, int round) {
        logic->images.quick_lay = false;
        logic->renderer.layBodySegments(s);
        const std::vector<Segment> single(logic->images.segments.begin(), logic->images.segments.begin() + logic->images.sgp);
        logic->images.quick_lay = true;
        logic->renderer.layBodySegments(s);
        ASSERT_EQ(logic->images.sgp, static_cast<int>(single.size())) << "snake " << s.id << " in round " << round;
        for (size_t j = 0; j < single.size(); ++j) {
            // Off the view only the count matters: where the segment lies is left as it was.
            const Segment& seg = logic->images.segments[j];
            ASSERT_EQ(seg.iiv, single[j].iiv) << "segment " << j << " of snake " << s.id << " in round " << round;
            if (seg.iiv) {
                ASSERT_TRUE(sameSegment(seg, single[j])) << "segment " << j << " of snake " << s.id;
            }
        }
        ++bodies;
    });
    EXPECT_GT(bodies, 0);
}

} // namespace kv
