#include "game/food/FoodField.h"

#include "game/Logic.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace kv {

namespace {
constexpr int kFoodColours = 29;
constexpr int kFoodImageSize = 64;
} // namespace

FoodField::FoodField(Logic& logic) : g(logic) {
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
    return *images[static_cast<size_t>(f.cv) % images.size()];
}

void FoodField::clear() {
    if (g.moving_food_batch) g.moving_food_batch->reset();
    has_moving_food = false;
    for (auto& b : g.food_batches) {
        if (b->batch) {
            b->batch->reset();
            b->batch->visible = false;
        }
        b->count = 0;
        b->regenerating = false;
        b->used = false;
        b->shown = false;
    }
}

} // namespace kv
