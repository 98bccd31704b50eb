#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

// A picture the GPU can draw from: premultiplied RGBA8 rows, top row first. The upload happens
// lazily in the renderer. A texture that knows how to make its pixels again (a source) lets them
// go once they are on the GPU, so that they are held once, by the driver; the renderer asks the
// source again after the GPU context is lost (a lost context takes every texture with it).
// Without a source the pixels stay in memory for that.
class Texture {
public:
    // Makes the texels again, width × height × 4 bytes. Runs on the thread that uploads.
    using Source = std::function<std::vector<uint8_t>()>;

    // `rgbaPremultiplied` must hold width × height × 4 bytes; a buffer of any other size is
    // logged and replaced by transparent pixels, so a bad caller shows a hole rather than
    // reading outside the buffer. Mipmaps (asked for, and power-of-two sizes only) are made
    // here, on the caller's thread, so that the upload only has to hand them over.
    static std::shared_ptr<Texture> fromPixels(int width, int height,
                                               std::vector<uint8_t> rgbaPremultiplied,
                                               bool mipmaps = false);
    // A transparent texture of the given size; the pixels are made only when it is uploaded.
    static std::shared_ptr<Texture> ofSize(int width, int height);

    // From now on the pixels may be dropped after an upload and made again by `source`.
    void setSource(Source source) { source_ = std::move(source); }
    bool hasSource() const { return static_cast<bool>(source_); }
    // Lets the pixels (and smaller levels) go when a source can make them again; the renderer
    // calls it after an upload. True when memory was given back.
    bool dropPixels() const;
    // The pixels, made afresh by the source where they were dropped (or made by ofSize); a
    // source that fails or answers with the wrong size is logged and gives transparent pixels.
    std::vector<uint8_t> currentPixels() const;
    // Makes the pixels and smaller levels again from the source where they were dropped.
    void restorePixels() const;

    // Queues its GPU object for deletion by the renderer, on the thread that has the context.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The size in texels, and whether the smaller levels are made.
    int width() const { return width_; }
    int height() const { return height_; }
    bool mipmaps() const { return mipmaps_; }
    // Empty for a texture made by ofSize, and after dropPixels.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Mipmap levels 1, 2, ... down to 1 x 1; empty without mipmaps.
    const std::vector<std::vector<uint8_t>>& smallerLevels() const { return levels_; }

    // Where the renderer keeps the GPU object of this texture. `generation` tells which GPU
    // context the name belongs to, so a name from a lost context is never used or deleted.
    struct GpuSlot {
        uint32_t name = 0;
        uint64_t generation = 0;
    };
    // The renderer's slot for this texture; changed even on a const texture.
    GpuSlot& gpuSlot() const { return gpu_; }

private:
    Texture(int width, int height, std::vector<uint8_t> pixels, bool mipmaps);
    void makeLevels() const;

    int width_;
    int height_;
    bool mipmaps_;
    // With a source the pixels are only a copy of what it makes, so even a const texture may
    // drop and remake them.
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<std::vector<uint8_t>> levels_;
    Source source_;
    mutable GpuSlot gpu_;
};

// A rectangle of a texture in texels (x, y from the top-left). It is drawn `scale` texels to a
// unit, so that a picture drawn with more texels for a sharper screen keeps its size: width()
// and height() are in units, the texel rectangle stays whole texels. A region may reach outside
// its texture; the edge texels are then repeated.
class TextureRegion {
public:
    TextureRegion() = default;
    // The whole texture.
    explicit TextureRegion(std::shared_ptr<Texture> texture);
    // A `scale` that is not a positive number is taken as 1.
    TextureRegion(std::shared_ptr<Texture> texture, int x, int y, int width, int height, double scale = 1);

    // A rectangle inside this region at the same scale, in texels relative to its top-left corner.
    TextureRegion region(int x, int y, int width, int height) const;

    // The texture and the texel rectangle it covers, with its texels a unit.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int texelWidth() const { return width_; }
    int texelHeight() const { return height_; }
    double scale() const { return scale_; }
    // The size drawn, in units.
    double width() const { return width_ / scale_; }
    double height() const { return height_ / scale_; }
    // The region's texture coordinates, 0..1 of the texture, top-left and bottom-right.
    float u0() const { return u0_; }
    float v0() const { return v0_; }
    float u1() const { return u1_; }
    float v1() const { return v1_; }

private:
    std::shared_ptr<Texture> texture_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    double scale_ = 1;
    float u0_ = 0, v0_ = 0, u1_ = 0, v1_ = 0;
};

// Shorthand for a rectangle of a texture.
TextureRegion region(const std::shared_ptr<Texture>& texture, int x, int y, int width, int height);

} // namespace kv
