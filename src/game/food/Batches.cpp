#include "game/food/FoodField.h"

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"

namespace kv {

// A pellet that has grown in settles into the batch of its sector, which draws it from then on
// without any work per frame.
void FoodField::join(Food& f) {
    FoodBatch& b = batchFor(f.sx, f.sy);
    b.used = true;
    b.count += 1;
    f.food_batch = &b;
    addToBatch(b, f);
}

// The sector's batch, else a free batch moved to the sector, else a new one: batches are
// reused rather than destroyed, so that a long match does not keep making them.
FoodBatch& FoodField::batchFor(int sx, int sy) {
    FoodBatch* free = nullptr;
    for (auto it = w.food_batches.rbegin(); it != w.food_batches.rend(); ++it) {
        FoodBatch& b = **it;
        if (b.used && b.sx == sx && b.sy == sy) return b;
        if (!b.used && !free) free = &b;
    }
    FoodBatch& b = free ? *free : newBatch();
    b.sx = sx;
    b.sy = sy;
    b.xx = sx * w.sector_size;
    b.yy = sy * w.sector_size;
    b.xx2 = b.xx + w.sector_size;
    b.yy2 = b.yy + w.sector_size;
    // A free batch was emptied when it lost its last pellet; this only guards the new sector
    // against quads left from the old one.
    b.batch->reset();
    b.batch->x = b.xx;
    b.batch->y = b.yy;
    return b;
}

FoodBatch& FoodField::newBatch() {
    auto b = std::make_unique<FoodBatch>();
    b->batch = std::make_shared<QuadBatch>();
    // Room for a well-stocked sector, so that food joining it in a match does not grow the batch.
    b->batch->reserve(256);
    b->batch->visible = false;
    b->batch->touchable = false;
    if (t.food_layer) t.food_layer->addChild(b->batch);
    w.food_batches.push_back(std::move(b));
    return *w.food_batches.back();
}

void FoodField::addToBatch(FoodBatch& b, const Food& f) {
    Image& image = imageOf(f);
    image.x = f.rx - b.xx;
    image.y = f.ry - b.yy;
    image.scaleX = image.scaleY = foodScale(f.sz);
    image.alpha = 1;
    b.batch->addImage(image);
}

void FoodField::showBatches() {
    if (!w.snake) return;
    for (auto& held : w.food_batches) {
        FoodBatch& b = *held;
        if (!b.used) continue;
        const bool touches = b.xx2 >= t.fpx1 && b.yy2 >= t.fpy1 && b.xx <= t.fpx2 && b.yy <= t.fpy2;
        if (touches == b.shown) continue;
        b.shown = touches;
        b.batch->visible = touches;
    }
}

void FoodField::rebuildBatches() {
    bool any_regenerating = false;
    for (auto& b : w.food_batches) {
        if (!b->regenerating) continue;
        b->batch->reset();
        any_regenerating = true;
    }
    if (!any_regenerating) return;

    for (int i = w.totalFoods; i >= 0; --i) {
        const Food& f = *w.foods[static_cast<size_t>(i)];
        if (f.fr >= 1 && !f.eaten && f.food_batch && f.food_batch->regenerating) addToBatch(*f.food_batch, f);
    }
    for (auto& b : w.food_batches) {
        b->regenerating = false;
        if (b->used && b->count == 0) {
            b->used = false;
            b->shown = false;
            b->batch->visible = false;
        }
    }
}

} // namespace kv
