#include "platform/core/RandomUtil.h"
#include "render/ImageState.h"
#include "render/Textures.h"
#include "render/art/Art.h"
#include "render/art/Pictures.h"

#include "platform/display/Sprite.h"

#include <initializer_list>
#include <memory>

namespace kv {

namespace {

// Where the marker waits, far off screen, until the first position update moves it.
constexpr double kParked = 31337357;

std::shared_ptr<Image> node(const TextureRecord& record) {
    return std::make_shared<Image>(record ? record->texture : TextureRegion());
}

// An image whose pivot is at (fx × width + dx, fy × height) of its texture.
std::shared_ptr<Image> pivoted(const TextureRecord& record, double fx, double fy, double dx = 0) {
    auto image = node(record);
    image->pivotX = fx * image->texture().width() + dx;
    image->pivotY = fy * image->texture().height();
    return image;
}

std::shared_ptr<Image> centred(const TextureRecord& record) { return pivoted(record, 0.5, 0.5); }

// The same for a picture drawn w x h units that its glow may have widened by the same room on
// every side: the pivot keeps its place on the drawing.
std::shared_ptr<Image> pivotedInRoom(const TextureRecord& record, double w, double h, double fx, double fy,
                                     double dx = 0) {
    auto image = node(record);
    image->pivotX = fx * w + (image->texture().width() - w) / 2 + dx;
    image->pivotY = fy * h + (image->texture().height() - h) / 2;
    return image;
}

std::shared_ptr<Image> additive(std::shared_ptr<Image> image) {
    image->blendMode = BlendMode::Add;
    return image;
}

std::shared_ptr<Image> resting(std::shared_ptr<Image> image, double scale, double alpha) {
    image->scaleX = image->scaleY = scale;
    image->alpha = alpha;
    return image;
}

std::shared_ptr<QuadBatch> textBatch() {
    auto batch = std::make_shared<QuadBatch>();
    batch->touchable = false;
    return batch;
}

} // namespace

void makeArtImages(ImageState& s, const Textures& t, RandomUtil& random) {
    s.arrow_ii = pivotedInRoom(t.arrow_t, 84, 84, 0, 0.5, 1);
    s.arrow_add_ii = additive(pivotedInRoom(t.arrow_t, 84, 84, 0, 0.5, 1));

    s.food_ii.clear();
    for (const TextureRecord& food : t.food_ts) {
        auto image = additive(centred(food));
        // Whole numbers taken as radians: each colour's pellets lie at their own odd angle.
        image->rotation = static_cast<double>(random.generateRandom(0, 360));
        s.food_ii.push_back(std::move(image));
    }

    s.border_ii = pivoted(t.border_t, 0, 0.5);
    s.eye_ii = centred(t.eye_t);
    s.sest_ii = pivoted(t.sest_t, 0.266666, 0.5);
    s.acbulb_ii = centred(t.acbulb_t);
    s.cdbulb_ii = pivotedInRoom(t.cdbulb_t, 84, 84, 0.25, 0.5);
    s.bulb37_ii = pivotedInRoom(t.bulb37_t, 170, 170, 0.1, 0.5);
    s.bulb39_ii = pivoted(t.bulb39_t, 0.1, 0.5);
    s.bulb42_ii = pivotedInRoom(t.bulb42_t, 170, 170, 0.1, 0.5);
    // The link's rounded ends overlap its neighbours; the straight middle is one link's length.
    s.antenna_segment_ii = pivoted(t.antenna_segment_t, 0, 0.5, 10.5);
    s.antenna_width = s.antenna_segment_ii->texture().width() - 21;
    s.ksmc_ii = node(t.ksmc_t);
    s.ksmc_ii->pivotX = kShadowRingPivotX;
    s.ksmc_ii->pivotY = kShadowRingPivotY;

    s.body_ii.clear();
    s.glow_ii.clear();
    for (const TextureRecord& body : t.kmc_ts) s.body_ii.push_back(centred(body));
    for (const TextureRecord& halo : t.kmc_add_ts) s.glow_ii.push_back(additive(centred(halo)));

    s.minimap_ii = resting(pivotedInRoom(t.minimap_t, 94, 94, 0, 0), 1, 0.7);
    s.minimap_ii->visible = false;
    s.myloc_ii = resting(centred(t.myloc_t), 1, 0.5);
    s.myloc_ii->visible = false;
    s.myloc_ii->x = s.myloc_ii->y = kParked;
    s.highscore_batch = textBatch();
    s.length_batch = textBatch();
    s.boost_ii = resting(centred(t.boost_t), 0.4, 0.3);
    s.joystick_bg_ii = resting(centred(t.joystick_bg_t), 0.7, 0.35);
    s.joystick_ii = resting(centred(t.joystick_t), 0.375, 0.35);
    s.flippa_ii = resting(pivoted(t.flippa_t, 0.5, 0), 0.4, 0.8);
}

void addOverlay(Sprite& stats_layer, ImageState& s) {
    for (const std::shared_ptr<Node>& n : std::initializer_list<std::shared_ptr<Node>>{
             s.minimap_ii, s.myloc_ii, s.highscore_batch, s.length_batch, s.boost_ii, s.joystick_bg_ii, s.joystick_ii,
             s.flippa_ii}) {
        if (n) stats_layer.addChild(n);
    }
}

} // namespace kv
