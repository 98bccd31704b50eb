#include "game/logic/LogicFixture.h"
#include "platform/display/Root.h"
#include "render/Avx2.h"

#include <cmath>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace kv {

using test::LogicFixture;

namespace {
bool sameBits(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// Two workings-out of a body's rings agree where they are drawn: frame, alpha, texel and hole
// to the bit.
bool sameRing(const ShadowRing& a, const ShadowRing& b) {
    if (a.drawn != b.drawn) return false;
    return !a.drawn || (sameBits(&a.m, &b.m, sizeof a.m) && sameBits(&a.alpha, &b.alpha, sizeof a.alpha) &&
                        sameBits(&a.texel, &b.texel, sizeof a.texel) && sameBits(&a.hole, &b.hole, sizeof a.hole));
}

// What drawing a body leaves: its rings and its quads.
struct Drawn {
    std::vector<ShadowRing> rings;
    std::vector<BatchQuad> quads;
};

Drawn draw(Logic& logic, Snake& s, bool quick) {
    logic.images.quick_rings = quick;
    logic.images.shadow_rings.clear(); // left with this body's rings alone
    logic.display.snake_batch->reset();
    logic.renderer.drawBody(s);
    logic.images.quick_rings = true;
    const std::span<const BatchQuad> quads = logic.display.snake_batch->run().quads();
    return {logic.images.shadow_rings, {quads.begin(), quads.end()}};
}

// What tells two drawings apart, empty where they agree.
std::string differs(const Drawn& one, const Drawn& four) {
    if (one.rings.size() != four.rings.size()) return "ring count";
    for (size_t r = 0; r < one.rings.size(); ++r)
        if (!sameRing(one.rings[r], four.rings[r])) return "ring " + std::to_string(r);
    if (one.quads.size() != four.quads.size()) return "quad count";
    for (size_t q = 0; q < one.quads.size(); ++q)
        if (!sameBits(&one.quads[q], &four.quads[q], sizeof(BatchQuad))) return "quad " + std::to_string(q);
    return {};
}
} // namespace

// Bodies whose rings the four lanes must work out as one at a time does, to the bit: straight and
// curled trails in any direction; bodies of one to three points, whose groups run past the head
// and the tail; a spacing wide enough that a cover's square is narrower than it; the swollen
// head; groups half out of view; a fading body and one zoomed far out, whose rings leave out
// nothing.
TEST_F(LogicFixture, ShadowRingsInLanesComeOutAsOneAtATime) {
    KV_REQUIRE_COMPONENT(hasAvx2(), "a processor with AVX2");
    build();
    struct Form {
        int points;
        double heading, bend, sep, swell, alive, zoom, viewLeft;
    };
    const std::vector<Form> forms{
        {14, 0, 0, 6, 0, 1, 1, -1e6},          {14, 2.0, 0, 6, 0, 1, 1, -1e6},     {30, 0.5, 0.3, 6, 0.08, 1, 1, -1e6},
        {30, -1.2, -0.6, 4.5, 0.08, 1, 1, -1e6}, {1, 0.7, 0, 6, 0, 1, 1, -1e6},     {2, 0.7, 0.4, 6, 0.05, 1, 1, -1e6},
        {3, -2.5, 0.2, 6, 0, 1, 1, -1e6},       {14, 0.3, 0.1, 40, 0, 1, 1, -1e6},  {20, 0, 0.05, 6, 0, 1, 1, -130},
        {20, 1.0, 0.2, 6, 0.08, 0.9, 1, -1e6},  {20, 1.0, 0.2, 6, 0.08, 1, 0.05, -1e6}};
    int holes = 0, whole = 0, hidden = 0;
    for (const Form& shape : forms) {
        SCOPED_TRACE(testing::Message() << shape.points << " points heading " << shape.heading << " bend " << shape.bend
                                        << " sep " << shape.sep << " alive " << shape.alive << " zoom " << shape.zoom);
        SnakePoints trail;
        double x = 0, y = 0, a = shape.heading + M_PI;
        std::vector<std::pair<double, double>> at; // from the head back
        for (int k = 0; k < shape.points; ++k) {
            x += 42 * std::cos(a);
            y += 42 * std::sin(a);
            a += shape.bend;
            at.emplace_back(x, y);
        }
        for (int k = shape.points - 1; k >= 0; --k) {
            const double dx = k > 0 ? at[k - 1].first - at[k].first : -at[k].first;
            const double dy = k > 0 ? at[k - 1].second - at[k].second : -at[k].second;
            trail.push_back(logic->world.takePoint(at[k].first, at[k].second, dx, dy));
        }
        auto s = logic->world.newSnake(7, 0, 0, 39, shape.heading, std::move(trail));
        s->chl = 0.6;
        s->fchl = 0;
        s->cfl = shape.points;
        s->sep = s->wsep = shape.sep;
        s->swell = shape.swell;
        s->rbcs = {3, 5};
        s->rbl = 2;
        s->cv = 3;
        s->antenna = s->slg = false;
        s->eo = 0;
        s->alive_amt = shape.alive;
        s->tsp = s->ssp;
        logic->display.bpx1 = shape.viewLeft;
        logic->display.bpy1 = -1e6;
        logic->display.bpx2 = logic->display.bpy2 = 1e6;
        logic->gpu->root().scaleX = logic->gpu->root().scaleY = shape.zoom;
        const Drawn one = draw(*logic, *s, false), four = draw(*logic, *s, true);
        ASSERT_EQ(differs(one, four), "");
        for (const ShadowRing& ring : four.rings) {
            hidden += !ring.drawn;
            if (!ring.drawn) continue;
            const bool hole = ring.hole.x1 > ring.hole.x0 && ring.hole.y1 > ring.hole.y0;
            holes += hole;
            whole += !hole;
        }
    }
    logic->gpu->root().scaleX = logic->gpu->root().scaleY = 1;
    // Rings with holes and without, and groups not drawn at all, were all met.
    EXPECT_GT(holes, 0);
    EXPECT_GT(whole, 0);
    EXPECT_GT(hidden, 0);
}

// Over a seeded match, every body's rings and quads come out of the lanes as one at a time.
TEST_F(LogicFixture, ShadowRingsOfAMatchComeOutOfTheLanesAsOneAtATime) {
    KV_REQUIRE_COMPONENT(hasAvx2(), "a processor with AVX2");
    int bodies = 0;
    eachSnakeOfAMatch(40, [&](Snake& s, int round) {
        if (!s.iiv) return;
        // The antenna moves by chance at every draw.
        const bool antenna = std::exchange(s.antenna, false);
        const Drawn one = draw(*logic, s, false), four = draw(*logic, s, true);
        s.antenna = antenna;
        ASSERT_EQ(differs(one, four), "") << "snake " << s.id << " in round " << round;
        ++bodies;
    });
    EXPECT_GT(bodies, 0);
}

} // namespace kv
