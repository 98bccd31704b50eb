#pragma once

#include "game/food/FoodField.h"
#include "game/world/WorldFixture.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

#include <memory>

namespace kv::test {

// The food over a world of its own, with no controller: the food box and the two places it draws
// into are held here, the frame's ticks by the world's fixture. The player's snake is at the
// arena centre heading along x, the food box ±1000 around it.
struct FoodFixture : WorldFixture {
    double fpx1 = 0, fpy1 = 0, fpx2 = 0, fpy2 = 0;
    std::shared_ptr<QuadBatch> moving_food_batch = std::make_shared<QuadBatch>();
    std::shared_ptr<Sprite> food_layer = std::make_shared<Sprite>();
    FoodField food{st, world, FoodLinks{vfr, fpx1, fpy1, fpx2, fpy2, moving_food_batch, food_layer}, random};

    FoodFixture() {
        st.snake = addSnake(1, 2, centre(), centre());
        fpx1 = centre() - 1000;
        fpx2 = centre() + 1000;
        fpy1 = centre() - 1000;
        fpy2 = centre() + 1000;
    }

    double centre() const { return st.gameRadius; }
    // Width of the food image of colour 3, the colour of `pellet`.
    double foodWidth() const { return food.images[3]->texture().width(); }

    // A snake with `n` points laid 42 apart behind its head, moving at its normal speed.
    std::shared_ptr<Snake> addSnake(int id, int n, double x, double y) {
        auto s = snakeOfPoints(world, id, n, x, y, 0, 39);
        s->sp = s->normal_speed;
        world.snl(*s);
        return s;
    }

    // Where the snake's mouth is at its present size and speed.
    static double mouthX(const Snake& s) { return s.xx + (0.36 * s.lsz + 31) * s.sp / 4.8; }

    Food& pellet(double x, double y, double size = 8) {
        Food& f = world.newFood(x, y, size, false, 3);
        world.setSector(f);
        return f;
    }

    // Runs the food animation until the pellet has grown fully (and joined its batch).
    void growUp(const Food& f) {
        vfr = 7.8;
        while (f.fr < 1) food.animate();
    }
};

} // namespace kv::test
