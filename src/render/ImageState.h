#pragma once

#include "game/world/Segment.h"
#include "platform/core/Matrix.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "render/TableAngle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

// A body image as the snake being drawn lays it: its colour's picture (none where it is not
// drawn), the radius of its opaque middle in the batch's units, the picture's pivot and size in
// units, its scale, and the picture's region as its quads take it. In this order, the first
// eight of four images at a time load as two rows of four each.
struct BodyImage {
    const Image* image = nullptr;
    double cover = 0;
    double pivotX = 0, pivotY = 0;
    double width = 0, height = 0;
    double sx = 0, sy = 0;
    QuadRegion region{};
};

// Where a body image goes in the batch: its transform as the batch takes it, and the rectangle
// of its texels that the next image hides, drawn around (`around` nonzero) where that pays.
struct alignas(16) ImagePlace {
    QuadMap map;
    TexelRect hole;
    uint32_t around;
};

// A shadow ring of the body being drawn, worked out before any of them is drawn: the group of
// segments it stands for (the first one and their alphas), then whether it is drawn, where, how
// dark, the screen pixels of one of its texels and the rectangle of it (in its texels) that the
// body images drawn over it hide.
struct ShadowRing {
    int j = 0;
    std::array<double, 3> alphas{};
    bool drawn = false;
    Matrix m;
    double alpha = 0, texel = 0;
    TexelRect hole{};
};

// The image nodes that every frame positions and copies into the batches, one per picture and
// never one per snake or segment; made once the textures are packed.
struct ImageState {
    std::shared_ptr<Image> arrow_ii, arrow_add_ii;
    std::vector<std::shared_ptr<Image>> food_ii; // by colour
    std::shared_ptr<Image> border_ii, eye_ii, sest_ii;
    std::shared_ptr<Image> acbulb_ii, cdbulb_ii, bulb37_ii, bulb39_ii, bulb42_ii;
    std::shared_ptr<Image> antenna_segment_ii;
    double antenna_width = 31; // the link image's width minus its two rounded ends
    std::shared_ptr<Image> ksmc_ii;
    std::vector<std::shared_ptr<Image>> body_ii; // by colour
    std::vector<std::shared_ptr<Image>> glow_ii; // by colour, additive
    std::shared_ptr<Image> minimap_ii, myloc_ii, boost_ii, joystick_bg_ii, joystick_ii, flippa_ii;
    // The overlay's leaderboard and length lines: made with the overlay images so that they sit
    // between the minimap marker and the boost button.
    std::shared_ptr<QuadBatch> highscore_batch, length_batch;

    // Body image positions of the snake being drawn; the pool only grows.
    std::vector<Segment> segments;
    int sgc = 0;
    int sgp = 0;
    std::vector<BodyImage> body_images; // of the segments, once they are laid
    std::vector<ShadowRing> shadow_rings; // the head's, then the trail's toward the head
    std::vector<BodyImage> body_colours; // the pictures of the colours of the snake being drawn, unscaled
    std::vector<ImagePlace> image_places; // of the body images, once they are looked up
    TurnCache turn_cache; // of the body steps' turns (bodyTurn)
    // Whether a body's layout may stop where the rest of its trail stays off screen; off only
    // to check that stopping there changes nothing that is drawn.
    bool trail_cut = true;
    // Whether runs of trail points are laid a batch at a time (layQuarters); off only to check
    // that the batches lay what the point-by-point layout lays.
    bool quick_lay = true;
    // Whether shadow rings are worked out four at a time (layRingsAvx2); off only to check that
    // they come out as one at a time.
    bool quick_rings = true;
    // Whether body images are placed four at a time (placeImageLanes); off only to check that
    // the lanes place what one at a time places.
    bool quick_place = true;
};

} // namespace kv
