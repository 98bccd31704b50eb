#pragma once

#include "game/logic/LogicFixture.h"
#include "platform/display/Sprite.h"
#include "support/Snakes.h"

namespace kv::test {

// A controller with the display root built and a match's world in place: the player's snake at
// the arena centre heading along x, and a food box of ±1000 around it.
struct FoodFixture : LogicFixture {
    Logic* g = nullptr;

    void SetUp() override {
        LogicFixture::SetUp();
        build();
        g = logic.get();
        g->world.useMatchConstants();
        g->single_player = true;
        g->snake = addSnake(1, 2, centre(), centre());
        g->fpx1 = centre() - 1000;
        g->fpx2 = centre() + 1000;
        g->fpy1 = centre() - 1000;
        g->fpy2 = centre() + 1000;
    }

    double centre() const { return g->gameRadius; }
    // Width of the food image of colour 3, the colour of `pellet`.
    double foodWidth() const { return g->food.images[3]->texture().width(); }

    // A snake with `n` points laid 42 apart behind its head, moving at its normal speed.
    std::shared_ptr<Snake> addSnake(int id, int n, double x, double y) {
        auto s = snakeOfPoints(g->world, id, n, x, y, 0, 39);
        s->sp = s->normal_speed;
        g->world.snl(*s);
        return s;
    }

    // Where the snake's mouth is at its present size and speed.
    static double mouthX(const Snake& s) { return s.xx + (0.36 * s.lsz + 31) * s.sp / 4.8; }

    Food& pellet(double x, double y, double size = 8) {
        Food& f = g->world.newFood(x, y, size, false, 3);
        g->world.setSector(f);
        return f;
    }

    // Runs the food animation until the pellet has grown fully (and joined its batch).
    void growUp(const Food& f) {
        g->vfr = 7.8;
        while (f.fr < 1) g->food.animate();
    }
};

} // namespace kv::test
