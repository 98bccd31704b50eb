/*
 * Checks how the world creates, sizes, recycles and removes its snakes, pellets and body points.
 * New snakes go to the front of st.snakes and into st.os by id, while pellets fill st.foods up to
 * the index st.totalFoods. Removed pellets and stored points stay allocated for reuse, so several
 * tests compare raw addresses to tell a recycled object from a new one.
 */
#include "game/world/WorldFixture.h"

#include <numbers>

namespace kv {

using test::WorldFixture;

TEST_F(WorldFixture, NewSnakeReducesUnknownSkinsButKeepsTheSpecialOne) {
    int applied = -1;
    world.setSkin = [&](Snake& s, int skin) {
        applied = skin;
        s.rcv = skin;
    };
    struct Case {
        int asked, applied;
    };
    // Skins up to 43 pass through unchanged here, and the higher ones come out as the remainder by
    // 8: 44 gives 4, while 50 and 90 both give 2.
    for (Case c : {Case{0, 0}, Case{43, 43}, Case{42, 42}, Case{44, 4}, Case{50, 2}, Case{90, 2}}) {
        world.newSnake(c.asked + 100, 10, 10, c.asked, 0, {});
        EXPECT_EQ(applied, c.applied) << c.asked;
    }
}

TEST_F(WorldFixture, NewSnakeGoesFirstAndIsFoundByItsId) {
    // Both hooks are set before newSnake runs, because it takes the skin's cv and looks up its
    // colour. 0xF0F0F0 is 240 in each channel, and the random variation may only brighten it, up
    // to 255.
    world.paletteColour = [](int cv) { return cv == 23 ? 0xF0F0F0u : 0u; };
    world.setSkin = [](Snake& s, int skin) {
        s.rcv = skin;
        s.cv = 23;
    };
    auto a = world.newSnake(5, 100, 200, 39, 0.5, {});
    SnakePoints pts;
    pts.push_back(world.takePoint(1, 1, 0, 0));
    pts.front()->dying = true;
    pts.push_back(world.takePoint(2, 2, 0, 0));
    pts.push_back(world.takePoint(3, 3, 0, 0));
    auto b = world.newSnake(6, 300, 400, 7, 1.0, std::move(pts));

    ASSERT_EQ(st.snakes.size(), 2u);
    EXPECT_EQ(st.snakes[0], b);
    EXPECT_EQ(st.os.at(5), a);
    EXPECT_EQ(st.os.at(6), b);
    EXPECT_EQ(a->sct, 0);
    EXPECT_EQ(b->sct, 2); // the dying first point does not count
    EXPECT_DOUBLE_EQ(b->tl, 2);
    // The tip lies 14.5 ahead of the head along its angle, half the body width of 29 at scale 1.
    EXPECT_DOUBLE_EQ(b->ltipx, 300 + std::cos(1.0) * 14.5);
    EXPECT_DOUBLE_EQ(b->ltipy, 400 + std::sin(1.0) * 14.5);
    EXPECT_TRUE(b->hlt);
    EXPECT_DOUBLE_EQ(b->ang, 1.0);
    EXPECT_DOUBLE_EQ(b->ehang, 1.0);
    EXPECT_DOUBLE_EQ(b->sp, 2);
    EXPECT_DOUBLE_EQ(b->ssp, 5.79);
    EXPECT_DOUBLE_EQ(b->msp, 14);
    EXPECT_DOUBLE_EQ(b->sep, 8.5);
    for (int c : {b->rr, b->gg, b->bb}) {
        EXPECT_GE(c, 240);
        EXPECT_LE(c, 255);
    }
    EXPECT_EQ(b->cs, static_cast<uint32_t>(b->rr << 16 | b->gg << 8 | b->bb));
}

TEST_F(WorldFixture, SizeFollowsThePointCount) {
    Snake& s = addSnake(1, 2);
    struct Case {
        int sct;
        double sc, scang, speed;
    };
    // The expected values follow sc = 1 + (sct - 2) / 106, capped at 6: 108 points give 2, 532
    // give 6, and 2000 stay at 6. The speed is 5.39 + 0.4 * sc, and scang is 0.13 + 0.87 * ((7 -
    // sc) / 6) squared, so sc 2 gives 25 / 36.
    for (Case c : {Case{2, 1, 1, 5.79}, Case{108, 2, 0.13 + 0.87 * 25 / 36.0, 6.19}, Case{532, 6, 0.13 + 0.87 / 36, 7.79},
                   Case{2000, 6, 0.13 + 0.87 / 36, 7.79}}) {
        s.sct = c.sct;
        world.updateSize(s);
        EXPECT_DOUBLE_EQ(s.sc, c.sc) << c.sct;
        EXPECT_NEAR(s.scang, c.scang, 1e-12) << c.sct;
        EXPECT_DOUBLE_EQ(s.normal_speed, c.speed) << c.sct;
        EXPECT_DOUBLE_EQ(s.fsp, c.speed + 0.1) << c.sct;
        EXPECT_DOUBLE_EQ(s.lsz, 29 * c.sc) << c.sct;
        EXPECT_DOUBLE_EQ(s.wsep, 8.5 * c.sc) << c.sct;
    }
    // Zoomed far out, small snakes keep a spacing of a few pixels on screen.
    st.gsc = 0.35;
    s.sct = 2;
    world.updateSize(s);
    // The spacing has a floor of 4.5 / gsc, about 12.86 here, which beats the 8.5 that scale 1
    // would give.
    EXPECT_DOUBLE_EQ(s.wsep, 4.5 / 0.35);
}

TEST_F(WorldFixture, LengthGlidesOnlyNearTheViewAndMarksThePlayersLength) {
    Snake& s = addSnake(1, 5);
    Snake& other = addSnake(2, 5);
    st.snake = st.os.at(1);
    // Cleared after the setup, so that a true value later comes from the snl calls below. The
    // other snake's change must leave it false.
    st.wumsts = false;
    other.fam = 0.5;
    world.snl(other);
    EXPECT_DOUBLE_EQ(other.tl, 5.5);
    EXPECT_EQ(other.fl, 0);
    EXPECT_FALSE(st.wumsts);

    s.iiv = true;
    s.fam = 1.7;
    world.snl(s);
    EXPECT_DOUBLE_EQ(s.tl, 6); // growth counts for at most one point
    // The length goes from 5 to 6, so the fade starts at 5 - 6 = -1 and tl + fl still draws 5. The
    // other snake, with iiv unset, jumps straight to its new length.
    EXPECT_DOUBLE_EQ(s.fl, -1); // drawn from the old length
    EXPECT_TRUE(st.wumsts);
}

TEST_F(WorldFixture, NewFoodIsAppendedWithItsLook) {
    Food& a = world.newFood(100, 200, 16.5, false, 3);
    Food& b = world.newFood(5000.7, 9000.2, 8, true, 30);
    EXPECT_EQ(st.totalFoods, 1);
    EXPECT_EQ(st.foods[0].get(), &a);
    EXPECT_EQ(st.foods[1].get(), &b);
    EXPECT_EQ(a.rsp, 1);
    EXPECT_EQ(b.rsp, 2);
    EXPECT_EQ(b.cv, 1);
    EXPECT_EQ(a.cv2, 0);
    EXPECT_DOUBLE_EQ(a.rx, 100);
    EXPECT_DOUBLE_EQ(b.ry, 9000.2);
    EXPECT_DOUBLE_EQ(a.rad, 0.000001);
    EXPECT_DOUBLE_EQ(a.fw2, a.fw / 2);
    // Sectors are 450 wide and the position is truncated: 5000.7 / 450 is 11.1 and 9000.2 / 450 is
    // just over 20.
    world.setSector(b);
    EXPECT_EQ(b.sx, 11);
    EXPECT_EQ(b.sy, 20);
}

TEST_F(WorldFixture, RemovingFoodMovesTheLastIntoItsPlaceAndFreesItsBatch) {
    FoodBatch batch;
    batch.count = 2;
    batch.used = true;
    for (int i = 0; i < 4; ++i) world.newFood(i, 0, 2, false, 0);
    st.foods[1]->food_batch = &batch;
    st.foods[3]->food_batch = &batch;
    // The last pellet, 3, takes slot 1, so order is not kept, and a loop that removes while
    // counting upwards would skip the pellet moved in. The batch loses one from its count and
    // starts regenerating, although pellet 3 still belongs to it.
    world.removeFood(1);
    ASSERT_EQ(st.totalFoods, 2);
    EXPECT_EQ(st.foods[0]->xx, 0);
    EXPECT_EQ(st.foods[1]->xx, 3);
    EXPECT_EQ(st.foods[2]->xx, 2);
    EXPECT_EQ(batch.count, 1);
    EXPECT_TRUE(batch.regenerating);
    world.removeFood(2); // the last one
    EXPECT_EQ(st.totalFoods, 1);
    EXPECT_EQ(st.foods[1]->xx, 3);
    EXPECT_EQ(st.foods[1]->food_batch, &batch); // still in its batch
}

TEST_F(WorldFixture, AFreedPelletSlotIsReusedUnlessSomeoneStillHoldsThePellet) {
    world.newFood(1, 1, 2, false, 0);
    world.newFood(2, 2, 2, false, 0);
    Food* freed = st.foods[1].get();
    world.removeFood(1);
    // Removal only lowers totalFoods; the object stays in its slot past the end, and newFood fills
    // it again with eaten reset.
    EXPECT_EQ(&world.newFood(3, 3, 5, false, 2), freed);
    EXPECT_EQ(freed->xx, 3);
    EXPECT_FALSE(freed->eaten);

    Snake& s = addSnake(1, 2);
    // This second owner must block the reuse, or the snake's target would silently turn into the
    // new pellet at 4.
    s.target_food = st.foods[1];
    world.removeFood(1);
    Food& fresh = world.newFood(4, 4, 2, false, 0);
    EXPECT_NE(&fresh, s.target_food.get());
    EXPECT_EQ(s.target_food->xx, 3);
}

TEST_F(WorldFixture, PoolHandsBackTheLastPointStored) {
    SnakePointDeadpool pool;
    EXPECT_EQ(pool.get(), nullptr);
    auto p1 = std::make_unique<SnakePoint>();
    auto p2 = std::make_unique<SnakePoint>();
    // Raw pointers keep the identities for comparison after ownership has moved into the pool.
    SnakePoint *a = p1.get(), *b = p2.get();
    pool.add(std::move(p1));
    pool.add(std::move(p2));
    EXPECT_EQ(pool.get().get(), b);
    auto again = pool.get();
    EXPECT_EQ(again.get(), a);
    EXPECT_EQ(pool.get(), nullptr);
    pool.add(std::move(again));
    // len counts the slots ever needed and does not shrink on get, while end_pos counts the points
    // stored now.
    EXPECT_EQ(pool.len, 2);
    EXPECT_EQ(pool.end_pos, 1);
}

TEST_F(WorldFixture, TakenPointsComeFromThePoolMadeFresh) {
    // Dirties the fade, offset and easing state, since anything left over would show up on the
    // next body that takes this point.
    auto used = std::make_unique<SnakePoint>();
    used->dying = true;
    used->da = 0.7;
    used->fx = 3;
    used->addEasing(1, 1);
    SnakePoint* raw = used.get();
    st.points_dp.add(std::move(used));
    auto p = world.takePoint(10, 20, 1, 2);
    EXPECT_EQ(p.get(), raw);
    EXPECT_EQ(p->xx, 10);
    EXPECT_EQ(p->eby, 2);
    EXPECT_EQ(p->da, 0);
    EXPECT_EQ(p->fx, 0);
    EXPECT_EQ(p->eiu, 0);
    EXPECT_FALSE(p->dying);
    EXPECT_NE(world.takePoint(0, 0, 0, 0), nullptr); // an empty pool makes one
}

TEST_F(WorldFixture, EmptyingTheWorldKeepsTheSparePointsAndPoolsTheBodies) {
    addSnake(1, 3);
    st.snake = st.snakes[0];
    world.newFood(1, 1, 2, false, 0);
    // Added after the snake is built, so that laying its body cannot use up the spare point.
    st.points_dp.add(std::make_unique<SnakePoint>());
    world.emptyWorld();
    EXPECT_TRUE(st.snakes.empty());
    EXPECT_TRUE(st.os.empty());
    EXPECT_EQ(st.snake, nullptr);
    EXPECT_EQ(st.totalFoods, -1);
    // The spare point stays, and the snake's three points join it for the next bodies.
    EXPECT_EQ(st.points_dp.end_pos, 4);
}

} // namespace kv
