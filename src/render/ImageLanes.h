#pragma once

#include "game/world/Segment.h"
#include "render/ImageState.h"

namespace kv {

// The screen pixels a hole must spare to pay for drawing an image as four parts around it: the
// renderer sets up three more quads, in about the time a software one fills a few hundred pixels.
constexpr double kHolePixels = 256;

// Places body images `from` on (from >= 1) four at a time, as Renderer::placeBodyImage places
// each, to the bit: images j - 1 and j of `segments` and `looks` are read for image j, and
// `pixels` is the screen area of a unit of the batch (0 where no hole pays). The place of every
// image in the fours laid is written, whether or not the image is drawn. Gives the next image to
// place: a remainder of under four, and everything without AVX2, is left to one at a time.
int placeImageLanes(const Segment* segments, const BodyImage* looks, int from, int count, double pixels, ImagePlace* places);

// Scales body images `from` on (from >= 4, past the head's swell) four at a time, as
// Renderer::bodyImageScale scales each and lookBodyImages takes its opaque middle, to the bit:
// `width` is their segments' scale, and where `stretch` they stretch across the trail by their
// distance from the `points`'th image over `pool` images. Every image's scale is written,
// whether or not it is drawn. Gives the next image to scale, as placeImageLanes does.
int scaleImageLanes(BodyImage* looks, int from, int count, double width, bool stretch, int points, int pool);

} // namespace kv
