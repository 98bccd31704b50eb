/*
 * Sets up one reusable image per food colour and empties the sector batches between matches; the
 * drawing code fetches an image through imageOf and overwrites its place, scale and alpha for each
 * pellet.
 */
#include "game/food/FoodField.h"

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Texture.h"

namespace kv {

namespace {
constexpr int kFoodColours = 29;
constexpr int kFoodImageSize = 64;
} // namespace

FoodField::FoodField(WorldState& state, World& worldRef, const FoodLinks& links, Random& randomRef)
    : w(state), world(worldRef), t(links), random(randomRef) {
    // One texture for all colours, as the packed sheet will be: a batch draws from one texture.
    auto sheet = Texture::ofSize(kFoodImageSize, kFoodImageSize);
    images.reserve(kFoodColours);
    for (int i = 0; i < kFoodColours; ++i) {
        auto image = std::make_shared<Image>(TextureRegion(sheet));
        image->pivotX = image->pivotY = kFoodImageSize / 2.0;
        image->blendMode = BlendMode::Add;
        images.push_back(std::move(image));
    }
}

Image& FoodField::imageOf(const Food& f) {
    // The remainder wraps large colours: with 29 images, colour 30 takes image 1. The list must
    // not be empty, or this divides by zero.
    return *images[static_cast<size_t>(f.cv) % images.size()];
}

void FoodField::clear() {
    if (t.moving_food_batch) t.moving_food_batch->reset();
    has_moving_food = false;
    for (auto& b : w.food_batches) {
        if (b->batch) {
            b->batch->reset();
            b->batch->visible = false;
        }
        b->count = 0;
        b->regenerating = false;
        // Marks the batch free, so batchFor can move it to a new sector instead of making another.
        b->used = false;
        b->shown = false;
    }
}

} // namespace kv
