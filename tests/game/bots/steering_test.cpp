#include "game/bots/BotsFixture.h"

#include <cmath>

namespace kv {

using test::BotsFixture;

namespace {
double heading(double fromX, double fromY, double toX, double toY) {
    return World::wrapAngle(std::atan2(toY - fromY, toX - fromX));
}
} // namespace

// Beside the head of a 5-point snake: the two newest points are within the fleeing distance,
// the third is not. Only the player's snake gets to have those two points ignored.
TEST_F(BotsFixture, ThePlayersTwoNewestPointsAreNoObstacle) {
    for (bool ownedByPlayer : {true, false}) {
        SCOPED_TRACE(ownedByPlayer ? "player" : "computer snake");
        world.emptyWorld();
        const double R = st.gameRadius;
        Snake& body = addSnake(ownedByPlayer ? 1 : 2, 5, R, R, 0);
        Snake& far = ownedByPlayer ? body : addSnake(1, 2, R + 5000, R, 0);
        st.snake = st.os.at(far.id);
        Snake& bot = addSnake(3, 3, R - 42, R + 60, -WorldState::pih);
        bot.cowardice = 70;

        bots.steer();
        EXPECT_EQ(bot.change_target_after_mtm.has_value(), !ownedByPlayer);
        // Without an obstacle or a food target it heads for the player's head; with one, away
        // from the nearest point, veering to its starting side.
        const double wanted = ownedByPlayer ? heading(bot.xx, bot.yy, R, R) : WorldState::pih - 0.26;
        EXPECT_NEAR(bot.wang, wanted, 1e-9);
    }
}

TEST_F(BotsFixture, BoostingDoublesTheFleeingDistance) {
    struct Case {
        bool accelerating;
        double distance;
        bool flees;
    };
    for (Case c : {Case{false, 99, true}, Case{false, 150, false}, Case{true, 150, true}, Case{true, 199, true},
                   Case{true, 200, false}}) {
        SCOPED_TRACE(testing::Message() << c.accelerating << " " << c.distance);
        world.emptyWorld();
        const double R = st.gameRadius;
        st.snake = st.os.at(addSnake(1, 2, R + 5000, R, 0).id);
        addSnake(2, 1, R + 42, R, 0); // its one point at the centre
        Snake& bot = addSnake(3, 3, R + 10, R - c.distance, -WorldState::pih);
        bot.cowardice = 100;
        bot.accelerating = c.accelerating;
        bots.steer();
        EXPECT_EQ(bot.change_target_after_mtm.has_value(), c.flees);
        EXPECT_FALSE(bot.accelerating); // neither chasing nor dashing
    }
}

// The search skips bodies out of reach as a whole, judged by where they lie now: here one born
// far away and then put down by hand beside the bot.
TEST_F(BotsFixture, ABodyIsAnObstacleWhereverItWasBorn) {
    const double R = st.gameRadius;
    Snake& body = addSnake(2, 3, R + 5000, R + 5000, 0);
    Snake& bot = addSnake(3, 3, R - 42, R + 3000, -WorldState::pih);
    bot.cowardice = 70;
    body.xx = bot.xx + 300;
    body.yy = bot.yy;
    for (auto& p : body.pts) {
        p->xx = bot.xx + 40;
        p->yy = bot.yy + 30;
    }

    bots.steer();
    EXPECT_TRUE(bot.change_target_after_mtm.has_value());
    EXPECT_NEAR(bot.wang, World::wrapAngle(std::atan2(-30.0, -40.0) - 0.26), 1e-9); // away, veering to its side
}

// Chase and dash need a bot of more than 10 points; a chase also needs a player of more than 7.
TEST_F(BotsFixture, SmallSnakesNeverChaseOrDash) {
    struct Case {
        int botPoints, playerPoints;
        bool chases, dashes;
    };
    for (Case c : {Case{10, 30, false, false}, Case{11, 7, false, true}, Case{11, 8, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.botPoints << " " << c.playerPoints);
        world.emptyWorld();
        bots.allow_violence_after_tm = 0;
        const double R = st.gameRadius;
        st.snake = st.os.at(addSnake(1, c.playerPoints, R, R, 0).id);
        Snake& bot = addSnake(3, c.botPoints, R, R + 3000, 0);
        bool chased = false, dashed = false, boosted = false;
        for (int step = 0; step < 20000; ++step) {
            currentTime += 100;
            bots.steer();
            chased |= bot.violent;
            dashed |= bot.excited;
            boosted |= bot.accelerating;
        }
        EXPECT_EQ(chased, c.chases);
        EXPECT_EQ(dashed, c.dashes);
        EXPECT_EQ(boosted, c.chases || c.dashes);
    }
}

// Two big bots, a player of 47 points: chase starts, whoever makes them, are more than
// 16000 - 40 x 25 ms apart; a chase lasts 4 to 11.5 s, boosts, and aims ahead of the player.
TEST_F(BotsFixture, ChasesAreSpacedAndAimAheadOfThePlayer) {
    world.emptyWorld();
    const double R = st.gameRadius;
    st.snake = st.os.at(addSnake(1, 47, R, R, 0).id);
    Snake* pack[] = {&addSnake(3, 20, R, R + 3000, 0), &addSnake(4, 20, R, R - 3000, 0)};
    double lastStart = -1e9;
    int starts = 0;
    bool was[2] = {false, false};
    for (int step = 0; step < 2000; ++step) {
        currentTime += 100;
        bots.steer();
        for (int k = 0; k < 2; ++k) {
            Snake& bot = *pack[k];
            if (bot.violent && !was[k]) {
                ++starts;
                EXPECT_GT(currentTime - lastStart, 15000);
                lastStart = currentTime;
                EXPECT_EQ(bots.allow_violence_after_tm, currentTime + 15000);
                EXPECT_GE(bot.stop_violence_after_tm - currentTime, 4000);
                EXPECT_LT(bot.stop_violence_after_tm - currentTime, 11500);
            }
            if (bot.violent) {
                EXPECT_TRUE(bot.accelerating);
                EXPECT_NEAR(bot.wang, heading(bot.xx, bot.yy, R + 95, R), 1e-9);
            }
            was[k] = bot.violent;
        }
    }
    EXPECT_GE(starts, 8);
}

TEST_F(BotsFixture, AutopilotFleesBodiesFromAComputerSnakesDistance) {
    const double R = st.gameRadius;
    world.newFood(R + 300, R + 300, 5, false, 0);
    addSnake(2, 2, R + 164, R + 60, 0); // its points at (R + 80, R + 60) and (R + 122, R + 60)
    EXPECT_EQ(player->cowardice, 0);
    bots.autopilot(*player);
    const double reach = player->cowardice;
    EXPECT_GE(reach, 126);
    EXPECT_LE(reach, 462);
    // Away from the nearer point, veering to the snake's side, instead of on to the food.
    const double away = std::atan2(-60.0, -80.0) - 0.26;
    EXPECT_NEAR(std::remainder(player->wang - away, 2 * WorldState::pi1), 0, 1e-9);
    bots.autopilot(*player);
    EXPECT_EQ(player->cowardice, reach) << "drawn once per snake";
}

TEST_F(BotsFixture, AutopilotSeeksFoodAndStaysInsideTheArena) {
    const double R = st.gameRadius;
    Food& far = world.newFood(R + 300, R + 300, 5, false, 0);
    world.newFood(R + 100, R, 5, false, 0).eaten = true;
    bots.autopilot(*player);
    ASSERT_TRUE(player->target_food);
    EXPECT_EQ(player->target_food.get(), &far);
    EXPECT_NEAR(player->wang, WorldState::pi1 / 4, 1e-9);

    player->xx = R - (st.gameRadius98 - 1000);
    player->ang = WorldState::pi1;
    player->change_target_after_mtm.reset();
    bots.autopilot(*player);
    EXPECT_NEAR(player->wang, 0, 1e-9);

    player->dead = true;
    player->xx = R;
    bots.autopilot(*player);
    EXPECT_NEAR(player->wang, 0, 1e-9);
}

} // namespace kv
