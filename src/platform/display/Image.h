#pragma once

#include "platform/display/Color.h"
#include "platform/display/Node.h"
#include "platform/display/Texture.h"

namespace kv {

// One textured quad the size of its texture region. An image without a texture draws nothing.
class Image : public Node {
public:
    // An image without a texture, or one showing `texture`.
    Image() : Node(Kind::Image) {}
    explicit Image(TextureRegion texture) : Node(Kind::Image), texture_(std::move(texture)) {}

    // The region drawn.
    const TextureRegion& texture() const { return texture_; }
    // The image takes the new region's size.
    void setTexture(TextureRegion texture) { texture_ = std::move(texture); }

    // 0xRRGGBB multiplied into the texture's colours.
    uint32_t color = kWhite;

    // The region's four corners.
    void addBounds(const Matrix& toSpace, BoundsBuilder& out) const override;

private:
    TextureRegion texture_;
};

} // namespace kv
