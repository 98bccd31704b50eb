#include "game/logic/LogicFixture.h"
#include "platform/display/Root.h"
#include "platform/display/Texture.h"
#include "render/Avx2.h"
#include "render/BodyLook.h"
#include "render/TableAngle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace kv {

using test::LogicFixture;

// A snake heading +x with its trail laid straight behind the head, 42 units apart, and a body
// box wide enough to see all of it.
struct Body : LogicFixture {
    std::shared_ptr<Snake> s;

    void SetUp() override {
        LogicFixture::SetUp();
        build();
        logic->display.bpx1 = logic->display.bpy1 = -1e6;
        logic->display.bpx2 = logic->display.bpy2 = 1e6;
    }
    // `angle` turns the snake and its trail about the head.
    void straightSnake(int points, double c, double cfl, double angle = 0) {
        SnakePoints trail;
        const double dx = -42 * std::cos(angle), dy = -42 * std::sin(angle);
        for (int k = points; k >= 1; --k) trail.push_back(logic->world.takePoint(dx * k, dy * k, dx, dy));
        s = logic->world.newSnake(7, 0, 0, 39, angle, std::move(trail));
        s->chl = c;
        s->fchl = 0;
        s->cfl = cfl;
        s->sep = s->wsep = 6;
        s->rbcs = {3, 5};
        s->rbl = 2;
        s->cv = 3;
        s->antenna = s->slg = false; // bodies, shadows and glows only
        s->eo = 0;
    }
    const Segment& last() { return logic->images.segments[static_cast<size_t>(logic->images.sgp - 1)]; }
};

TEST_F(Body, TrailSamplingStopsWhereTheDrawnLengthEnds) {
    struct Case {
        double c, cfl, tailX;
    };
    // Ten curves at t = 0.15 .. 0.9 and the eleventh at 0.15 and 0.4; or four curves and one sample.
    for (Case k : {Case{0.6, 10, -21 - 42 * 9 - 42 * 0.4}, Case{0, 3, -21 - 42 * 3 - 42 * 0.25}}) {
        straightSnake(14, k.c, k.cfl);
        logic->renderer.layBodySegments(*s);
        EXPECT_NEAR(last().x, k.tailX, 1e-9) << k.c << " " << k.cfl;
        EXPECT_NEAR(last().y, 0, 1e-9);
    }
}

TEST_F(Body, ImagesLieSepApartBehindTheHead) {
    straightSnake(14, 0.6, 10);
    logic->renderer.layBodySegments(*s);
    ASSERT_GT(logic->images.sgp, 50);
    EXPECT_EQ(logic->images.segments[0].x, 0); // the head
    for (int j = 1; j < logic->images.sgp - 1; ++j) {
        EXPECT_NEAR(logic->images.segments[static_cast<size_t>(j)].x, -6.0 * j, 0.05 * j) << j;
        EXPECT_NEAR(logic->images.segments[static_cast<size_t>(j)].ca, -1, 1e-3) << j; // pointing tailwards
    }
    EXPECT_EQ(logic->images.sgc, static_cast<int>(logic->images.segments.size()));
}

TEST_F(Body, SingleTrailPointStillGivesHeadAndTail) {
    straightSnake(1, 0.5, 1);
    logic->renderer.layBodySegments(*s);
    EXPECT_GE(logic->images.sgp, 2);
}

TEST_F(Body, FullBoostHidesShadowsAndOnlyEveryThirdSegmentGlows) {
    straightSnake(14, 0.6, 10);
    s->alive_amt = 1;
    s->ssp = 5.39;
    s->fsp = s->ssp + 0.1;
    s->msp = 14;
    s->tsp = 14;
    logic->display.snake_batch->reset();
    logic->display.snake_add_batch->reset();
    logic->renderer.drawBody(*s);
    int g = logic->images.sgp;
    const TextureRegion& ring = logic->images.ksmc_ii->texture();
    auto shadows = [&] {
        return std::count_if(logic->display.snake_batch->run().quads().begin(),
                             logic->display.snake_batch->run().quads().end(), [&](const BatchQuad& q) {
                                 return q.u0 >= ring.u0() && q.u1 <= ring.u1() && q.v0 >= ring.v0() &&
                                        q.v1 <= ring.v1();
                             });
    };
    EXPECT_EQ(shadows(), 0);
    EXPECT_EQ(logic->display.snake_add_batch->numQuads(), (g + 2) / 3); // segments 0, 3, 6, ...

    s->tsp = s->ssp;
    logic->display.snake_batch->reset();
    logic->display.snake_add_batch->reset();
    logic->renderer.drawBody(*s);
    EXPECT_EQ(logic->display.snake_add_batch->numQuads(), 0);
    EXPECT_GT(shadows(), 0);
}

TEST_F(Body, ShadowGroupsDarkenAsMuchAsOneShadowPerSegmentInAThirdOfTheQuads) {
    straightSnake(14, 0.6, 10);
    s->alive_amt = 1;
    s->tsp = s->ssp;
    logic->display.snake_batch->reset();
    logic->renderer.drawBody(*s);
    const int g = logic->images.sgp;
    ASSERT_GT(g, 20);
    const TextureRegion& ring = logic->images.ksmc_ii->texture();
    double kept = 1; // the share of light that all shadows together let through
    int shadows = 0;
    for (const BatchQuad& q : logic->display.snake_batch->run().quads()) {
        if (q.u0 != ring.u0() || q.v0 != ring.v0()) continue;
        kept *= 1 - q.alpha;
        ++shadows;
    }
    // One shadow per segment: the head's nine, and a trailing one for segments 0 to g - 3.
    double expected = 1;
    for (int j = 0; j <= 8; ++j) expected *= 1 - 0.1 * (1 - j / 9.0);
    for (int k = 0; k <= g - 3; ++k) expected *= 1 - (k < 9 ? 0.1 * k / 9 : 0.1);
    EXPECT_NEAR(kept, expected, 1e-5);
    EXPECT_EQ(shadows, 3 + (g - 3) / 3 + 1);
}

// A shadow under an opaque body is drawn in four parts around a rectangle that lies within the
// opaque middles of the body images drawn after it, turned so that its long side runs along the
// trail whichever way that goes; under a fading body the whole ring shows through.
TEST_F(Body, ShadowsLeaveOutOnlyWhatAnOpaqueBodyImageHides) {
    for (double angle : {0.0, 0.5, M_PI / 4, 2.0, -M_PI / 2}) {
        for (double alive : {1.0, 0.9}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << ", alive " << alive);
            straightSnake(14, 0.6, 10, angle);
            s->tsp = s->ssp;
            s->alive_amt = alive;
            logic->display.snake_batch->reset();
            logic->renderer.drawBody(*s);
            const TextureRegion& ring = logic->images.ksmc_ii->texture();
            const auto& quads = logic->display.snake_batch->run().quads();
            std::vector<size_t> parts; // of rings, in drawing order
            for (size_t i = 0; i < quads.size(); ++i) {
                const BatchQuad& q = quads[i];
                // Body images lie elsewhere in the sheet.
                if (q.u0 >= ring.u0() && q.u1 <= ring.u1() && q.v0 >= ring.v0() && q.v1 <= ring.v1()) parts.push_back(i);
            }
            int rings = 0, longer = 0;
            for (size_t p = 0; p < parts.size(); p += alive < 1 ? 1 : 4) {
                const BatchQuad& q = quads[parts[p]];
                EXPECT_EQ(q.u0, ring.u0());
                EXPECT_EQ(q.v0, ring.v0());
                ++rings;
                if (alive < 1) continue;
                ASSERT_LT(p + 3, parts.size());
                // The second part lies left of the hole, the third right of it (in the ring's texels).
                const BatchQuad &left = quads[parts[p + 1]], &right = quads[parts[p + 2]];
                const double corners[4][2] = {{left.x[1], left.y[1]}, {left.x[3], left.y[3]},
                                              {right.x[0], right.y[0]}, {right.x[2], right.y[2]}};
                // The hole's sides run along the trail and across it, and along a straight trail
                // the images drawn after the ring hide more of it along the trail than across it.
                const double ex = corners[2][0] - corners[0][0], ey = corners[2][1] - corners[0][1];
                const double along = std::abs(ex * std::cos(angle) + ey * std::sin(angle));
                EXPECT_NEAR(ey * std::cos(angle) - ex * std::sin(angle), 0, 0.02 * along); // table angles
                const double across = std::hypot(corners[1][0] - corners[0][0], corners[1][1] - corners[0][1]);
                EXPECT_GT(across, 0);
                longer += along > 1.25 * across;
                for (const auto& c : corners) {
                    bool hidden = false;
                    for (int j = 0; j < logic->images.sgp; ++j) {
                        const Segment& seg = logic->images.segments[static_cast<size_t>(j)];
                        // Body frames are opaque 29 texels from their centres (see the art tests);
                        // a texel of a body image is 29 / 64 of the snake's scale, more near the head.
                        const double scale = 29 * s->sc / 64 * (1 + std::max(0, 4 - j) * s->swell) + (j == 0 ? 0.2 : 0);
                        hidden = hidden || std::hypot(c[0] - seg.x, c[1] - seg.y) < 29 * scale;
                    }
                    EXPECT_TRUE(hidden) << c[0] << "," << c[1];
                }
            }
            EXPECT_GT(rings, 3);
            if (alive == 1) {
                EXPECT_EQ(parts.size() % 4, 0u);
                EXPECT_GE(longer, rings - 2); // near the head fewer images lie over a ring
            }
        }
    }
}

// Each body image under the opaque next one toward the head is drawn in four parts around a
// rectangle whose corners lie within that next image's opaque middle; the head is drawn whole,
// and under a fading body so is every image.
TEST_F(Body, BodyImagesLeaveOutOnlyWhatTheNextOpaqueImageHides) {
    straightSnake(14, 0.6, 10);
    s->tsp = s->ssp;
    for (double alive : {1.0, 0.9}) {
        SCOPED_TRACE(alive);
        s->alive_amt = alive;
        logic->display.snake_batch->reset();
        logic->renderer.drawBody(*s);
        const int g = logic->images.sgp;
        const auto& quads = logic->display.snake_batch->run().quads();
        auto within = [](const BatchQuad& q, const TextureRegion& r) {
            return q.u0 >= r.u0() && q.u1 <= r.u1() && q.v0 >= r.v0() && q.v1 <= r.v1();
        };
        int images = 0, parts = 0;
        for (size_t i = 0; i < quads.size(); ++i) {
            const BatchQuad& q = quads[i];
            const TextureRegion* body = nullptr;
            for (int colour : {3, 5})
                if (within(q, logic->images.body_ii[static_cast<size_t>(colour)]->texture()))
                    body = &logic->images.body_ii[static_cast<size_t>(colour)]->texture();
            if (!body) continue;
            ++parts;
            if (q.u0 != body->u0() || q.v0 != body->v0()) continue;
            const int j = g - 1 - images++; // tail first
            if (alive < 1 || j == 0) continue;
            ASSERT_LT(i + 2, quads.size());
            // The second part lies left of the hole, the third right of it (in the image's texels).
            const BatchQuad &left = quads[i + 1], &right = quads[i + 2];
            const Segment& next = logic->images.segments[static_cast<size_t>(j - 1)];
            const double scale = 29 * s->sc / 64 * (1 + std::max(0, 5 - j) * s->swell) + (j == 1 ? 0.2 : 0);
            const double corners[4][2] = {{left.x[1], left.y[1]}, {left.x[3], left.y[3]},
                                          {right.x[0], right.y[0]}, {right.x[2], right.y[2]}};
            // Body frames are opaque 29 texels from their centres (see the art tests).
            for (const auto& c : corners) EXPECT_LT(std::hypot(c[0] - next.x, c[1] - next.y), 29 * scale) << j;
        }
        EXPECT_EQ(images, g);
        EXPECT_EQ(parts, alive < 1 ? g : 4 * (g - 1) + 1);
    }
}

// Parts around a hole pay only for the screen pixels they spare: far zoomed out (the display
// root's own scale counts) every body image and shadow of an opaque body is one quad again.
TEST_F(Body, ImagesTooSmallOnScreenAreDrawnWhole) {
    straightSnake(14, 0.6, 10);
    s->tsp = s->ssp;
    s->alive_amt = 1;
    auto drawn = [&] {
        logic->display.snake_batch->reset();
        logic->renderer.drawBody(*s);
        return logic->display.snake_batch->numQuads();
    };
    const int split = drawn();
    const int g = logic->images.sgp;
    const int rings = 3 + (g - 3) / 3 + 1; // as ShadowGroupsDarkenAsMuchAsOneShadowPerSegmentInAThirdOfTheQuads
    ASSERT_EQ(split, 4 * (g - 1) + 1 + 4 * rings) << "at this zoom every image and shadow leaves out its hole";
    Root& root = logic->gpu->root();
    root.scaleX = root.scaleY = 0.05;
    EXPECT_EQ(drawn(), g + rings);
    root.scaleX = root.scaleY = 1;
    EXPECT_EQ(drawn(), split);
}

// Body images placed four at a time draw the very quads of one at a time: straight, turned and
// wavy bodies, short and long (stretched across the trail), opaque and fading (where no hole
// pays), zoomed in and far out (holes paying or not, some near the edge), partly outside the
// body box (images missing between drawn ones) and scaled to nothing but the head.
TEST_F(Body, ImagesPlacedFourAtATimeDrawTheQuadsOfOneAtATime) {
    KV_REQUIRE_COMPONENT(hasAvx2(), "a processor with AVX2");
    struct Case {
        int points;
        double angle, wave, alive, zoom, left, sc;
    };
    const Case cases[] = {{14, 0, 0, 1, 1, -1e6, 1},     {14, 0.7, 20, 1, 1, -1e6, 1},     {60, 2.5, 35, 1, 1, -1e6, 1.6},
                          {60, -1.2, 12, 1, 0.3, -1e6, 2}, {45, 0.2, 18, 1, 0.09, -1e6, 3},  {1, 0.3, 0, 1, 1, -1e6, 1},
                          {14, 0.4, 25, 0.9, 1, -1e6, 1},  {30, 0, 30, 1, 1, -200, 1},       {14, 1.1, 10, 1, 1, -1e6, 0},
                          {14, 0, 8, 1, 0.05, -1e6, 1}};
    Root& root = logic->gpu->root();
    const auto draw = [&](bool lanes) {
        logic->images.quick_place = lanes;
        logic->display.snake_batch->reset();
        logic->renderer.drawBody(*s);
        logic->images.quick_place = true;
        const auto quads = logic->display.snake_batch->run().quads();
        return std::vector<BatchQuad>(quads.begin(), quads.end());
    };
    int split = 0, whole = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.points << " points at " << k.angle << ", zoom " << k.zoom << ", scale " << k.sc);
        straightSnake(k.points, 0.6, 10, k.angle);
        for (size_t i = 0; i < s->pts.size(); ++i) {
            s->pts[i]->fx = k.wave * std::sin(0.7 * static_cast<double>(i));
            s->pts[i]->fy = k.wave * std::cos(0.4 * static_cast<double>(i));
        }
        s->alive_amt = k.alive;
        s->tsp = s->ssp;
        s->sc = k.sc;
        logic->display.bpx1 = k.left;
        root.scaleX = root.scaleY = k.zoom;
        const std::vector<BatchQuad> four = draw(true), one = draw(false);
        ASSERT_EQ(four.size(), one.size());
        for (size_t i = 0; i < one.size(); ++i) ASSERT_EQ(std::memcmp(&four[i], &one[i], sizeof(BatchQuad)), 0) << "quad " << i;
        ASSERT_GE(logic->images.sgp, k.points > 1 ? 50 : 2);
        (static_cast<int>(one.size()) > 2 * logic->images.sgp ? split : whole)++;
    }
    root.scaleX = root.scaleY = 1;
    EXPECT_GT(split, 0);
    EXPECT_GT(whole, 0);
}

TEST_F(Body, SegmentsOutsideTheBodyBoxAreNotDrawn) {
    straightSnake(14, 0.6, 10);
    s->alive_amt = 1;
    logic->display.bpx1 = -100; // only the head end is in view
    logic->display.snake_batch->reset();
    logic->renderer.drawBody(*s);
    int visible = 0;
    for (int j = 0; j < logic->images.sgp; ++j) visible += logic->images.segments[static_cast<size_t>(j)].iiv;
    EXPECT_LT(visible, logic->images.sgp);
    EXPECT_GT(visible, 10);
}

// Images turn by the cosine and sine of the step's table angle (multiplier 8 under 15, 1 under
// 127, the exact angle beyond), worked out from the table's grid point.
TEST_F(Body, ImagesTurnByTheTableAngleOfTheStep) {
    const auto tableAngle = [&](double dx, double dy) {
        if (!within(dx, dy, 127)) return std::atan2(dy, dx);
        return tableAngleAt(logic->state.at2lt, dx, dy, within(dx, dy, 15) ? 8 : 1);
    };
    // One cache for all: neighbouring offsets share grid points, and a kept turn must still fit
    // the step it is handed to.
    TurnCache cache;
    int far = 0;
    for (double dx = -140; dx <= 140; dx += 0.37)
        for (double dy : {-130.0, -126.9, -20.0, -14.99, -3.3, -0.1, 0.0, 0.05, 2.2, 14.999, 15.0, 60.0, 126.99, 127.0}) {
            const Turn t = bodyTurn(logic->state.at2lt, dx, dy, cache);
            const double a = tableAngle(dx, dy);
            far += std::abs(t.c - std::cos(a)) > 1e-12 || std::abs(t.s - std::sin(a)) > 1e-12;
        }
    EXPECT_EQ(far, 0);
    const Turn still = bodyTurn(logic->state.at2lt, 0.01, 0.01, cache); // the table's centre: atan2(0, 0) = 0
    EXPECT_EQ(still.c, 1);
    EXPECT_EQ(still.s, 0);
}

TEST(BodyLook, DeathFlashAndFadeAlphas) {
    struct Case {
        double dead_amt, flash;
    };
    for (Case c : {Case{0, 0}, Case{0.2, 0.3 * std::sin(0.2 * M_PI)}, Case{0.5, 0.6}, Case{1, 0}})
        EXPECT_NEAR(deathFlashFactor(c.dead_amt), c.flash, 1e-12) << c.dead_amt;
    EXPECT_DOUBLE_EQ(bodyAlpha(1, 0), 1);
    EXPECT_DOUBLE_EQ(bodyAlpha(1, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(bodyAlpha(0.5, 0), 0.25);
}

TEST_F(Body, ASnakeWithEveryPointOutOfViewDrawsOnlyItsName) {
    straightSnake(14, 0.6, 10);
    s->alive_amt = 1;
    s->nick = "Far";
    logic->state.snake = s;
    logic->renderer.cameraStep();
    // Every trail point lies left of the box; the head and the name's anchor are inside it.
    logic->display.bpx1 = -20;
    logic->display.bpx2 = logic->display.bpy2 = 1e6;
    logic->display.bpy1 = -1e6;
    logic->renderer.drawSnakes();
    EXPECT_FALSE(s->iiv);
    EXPECT_EQ(logic->display.snake_add_batch->numQuads(), 0);
    EXPECT_EQ(logic->display.snake_batch->numQuads(), 3); // a quad for each glyph of "Far", nothing of the body
}

TEST_F(Body, BorderBandOnlyNearTheArenaCircle) {
    const double r = logic->state.gameRadius;
    struct Case {
        double distance;
        bool drawn;
    };
    for (Case c : {Case{r - 3999, true}, Case{r + 3999, true}, Case{r - 4001, false}, Case{r + 4500, false}}) {
        logic->display.snake_batch->reset();
        logic->display.view_dist = c.distance;
        logic->renderer.drawBorder();
        EXPECT_EQ(logic->display.snake_batch->numQuads(), c.drawn ? 41 : 0) << c.distance;
    }
}

// Over a seeded match, every body drawn with its layout ending where the rest of its trail stays
// off screen gives the very quads of the whole layout, and never a smaller image count to stretch
// the images by; the early end does happen in it.
TEST_F(LogicFixture, BodiesEndingTheirLayoutOffScreenDrawTheSameQuads) {
    const auto draw = [this](Snake& s, bool cut) {
        logic->images.trail_cut = cut;
        logic->display.snake_batch->reset();
        logic->display.snake_add_batch->reset();
        logic->renderer.drawBody(s);
        logic->images.trail_cut = true;
        // Copies: the next draw refills the same storage.
        const auto copy = [](std::span<const BatchQuad> q) { return std::vector<BatchQuad>(q.begin(), q.end()); };
        return std::make_pair(copy(logic->display.snake_batch->run().quads()), copy(logic->display.snake_add_batch->run().quads()));
    };
    const auto same = [](const std::vector<BatchQuad>& a, const std::vector<BatchQuad>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const BatchQuad& p, const BatchQuad& q) {
                   return std::memcmp(&p, &q, sizeof p) == 0;
               });
    };
    int bodies = 0, cuts = 0;
    eachSnakeOfAMatch(60, [&](Snake& s, int round) {
        if (!s.iiv) return;
        // The antenna moves by chance at every draw: left out here, it reads nothing the
        // layout writes but the image count.
        const bool antenna = std::exchange(s.antenna, false);
        // The frame's own redraw laid this body out as it stands: the whole layout needs no
        // more images than it left room for.
        const int pool = logic->images.sgc;
        // Drawn once before: a boost glow keeps the turn of the last death flash of its colour.
        draw(s, false);
        ASSERT_EQ(logic->images.sgc, pool) << "snake " << s.id << " in round " << round;
        const auto whole = draw(s, false);
        const int all = logic->images.sgp;
        const auto ended = draw(s, true);
        s.antenna = antenna;
        ++bodies;
        if (logic->images.sgp < all) ++cuts;
        ASSERT_TRUE(same(whole.first, ended.first)) << "snake " << s.id << " in round " << round;
        ASSERT_TRUE(same(whole.second, ended.second)) << "glows of snake " << s.id << " in round " << round;
    });
    EXPECT_GT(cuts, 0) << "of " << bodies << " bodies";
}

} // namespace kv
