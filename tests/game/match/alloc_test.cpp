#include "game/logic/LogicFixture.h"
#include "game/match/Scene.h"
#include "game/world/WorldFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of this test program is counted, so that a stretch of frames can be checked
// for allocations it should not make.
namespace {
std::atomic<long> allocations{0};

void* counted(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
// The standard library's temporary buffers (a stable sort) come from the nothrow forms.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace kv {

using test::CirclingScene;
using test::LogicFixture;
using test::WorldFixture;

// Speeds, motion and the collision test of every snake allocate nothing once the pool of points
// and the points' easing records have grown to what the bodies need.
TEST_F(WorldFixture, SteadyMotionWithCollisionTestsAllocatesNothing) {
    for (const int playerPoints : {2, 100, 400}) {
        CirclingScene::place(world, st, playerPoints);
        const auto step = [this] {
            CirclingScene::keepSteady(st);
            world.updateSpeeds();
            world.stepSnakes();
        };
        for (int i = 0; i < 3000; ++i) step();

        const long before = allocations.load();
        for (int i = 0; i < 1000; ++i) step();
        const long made = allocations.load() - before;

        EXPECT_EQ(st.snakes.size(), 15u) << playerPoints;
        for (const auto& s : st.snakes) ASSERT_FALSE(s->dead) << "snake " << s->id << ", player of " << playerPoints;
        EXPECT_EQ(st.snake->sct, playerPoints);
        EXPECT_EQ(made, 0) << "allocations in 1000 frames with a player of " << playerPoints << " points";
    }
}

// The redraw of a busy match (bodies, shadows, names, food, the HUD and the leaderboard) fills
// batches that keep their room, so a steady match draws without allocating.
TEST_F(LogicFixture, SteadyRedrawOfABusyMatchAllocatesNothing) {
    build();
    frames(8);
    logic->startMatch();
    CirclingScene::place(logic->world, logic->state, 400);
    const long first = allocations.load();
    logic->redraw();
    EXPECT_GT(allocations.load() - first, 0) << "the first redraw of the scene grows its batches";
    for (int i = 0; i < 600; ++i) {
        CirclingScene::keepSteady(logic->state);
        frame();
    }
    ASSERT_FALSE(logic->state.snake->dead);

    long made = 0;
    for (int i = 0; i < 600; ++i) {
        CirclingScene::keepSteady(logic->state);
        logic->world.updateSpeeds();
        logic->world.stepSnakes();
        const long before = allocations.load();
        logic->redraw();
        made += allocations.load() - before;
    }
    EXPECT_EQ(made, 0) << "allocations in 600 redraws";
}

// A real match, seeded: the autopilot steers the player while computer snakes are born, eat,
// collide, drop their bodies as food and fade away, food grows and is swallowed, and the
// leaderboard and the length lines change. Once it has warmed up, whole frames (world step and
// redraw) allocate nothing.
TEST_F(LogicFixture, AutopilotMatchFramesAllocateNothing) {
    build();
    frames(8);
    logic->autopilot = true;
    logic->startMatch();
    frames(3000);
    ASSERT_FALSE(logic->state.snake->dead) << "the seeded player lives through the measured frames";

    long made = 0;
    int births = 0, removals = 0;
    for (int i = 0; i < 1000; ++i) {
        const size_t snakesBefore = logic->state.snakes.size();
        const long before = allocations.load();
        frame();
        made += allocations.load() - before;
        if (logic->state.snakes.size() > snakesBefore) ++births;
        if (logic->state.snakes.size() < snakesBefore) ++removals;
    }
    ASSERT_FALSE(logic->state.snake->dead);
    EXPECT_GT(births, 0) << "computer snakes are born in the measured frames";
    EXPECT_GT(removals, 0) << "and leave the world";
    EXPECT_EQ(made, 0) << "allocations in frames 3000 to 4000 of an autopilot match";
}

} // namespace kv
