#pragma once

#include "platform/display/Quads.h"

#include <cstdint>
#include <vector>

namespace kv {

class Root;

// Draws a display tree with OpenGL ES 2 into the current context's framebuffer. Every call,
// the constructor excepted, must come from the thread that has the context current; the
// renderer must be destroyed while its context still exists.
class GlRenderer {
public:
    // Touches no GL until init() or render(); destroyed, it deletes what it made on the GPU.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shader and makes the buffers; false (and a log line) when that fails.
    // render() calls it when needed, so calling it first only gives an earlier answer. A failure
    // holds until contextLost().
    bool init();

    // The colour the frame is cleared to, 0xRRGGBB, opaque.
    void setClearColor(uint32_t rgb) { clearColor_ = rgb; }

    // Clears the whole surface and draws the tree, uploading textures that the GPU has not seen
    // yet. The root's stage size maps onto the whole viewport (a stage size of 0 means the
    // viewport's size); the viewport's corner is its lower-left one, counted as GL does from the
    // bottom of the surface, so whatever lies outside a smaller viewport stays clear.
    void render(const Root& root, int viewportWidth, int viewportHeight, int viewportX = 0, int viewportY = 0);

    // Draw calls made by the last render().
    int drawCalls() const { return drawCalls_; }
    // Textures that are on the GPU now.
    int textureCount() const { return static_cast<int>(liveTextures_.size()); }

    // The framebuffer's bottom-left w × h pixels as RGBA8 rows, top row first, ready for a PNG
    // file. Every frame starts from an opaque clear, Normal and Add keep alpha at 1 and None is for
    // opaque pictures, so the pixels are opaque and premultiplied and straight colour are the same.
    std::vector<uint8_t> readPixels(int width, int height) const;

    // The context is gone (and with it every GPU object): forget them without touching GL.
    // The next render() sets itself up again in the context that is current then and uploads
    // the textures afresh from the pixels they keep or their sources make again.
    void contextLost();

private:
    void uploadVertices();
    void ensureIndices(uint32_t quads);
    bool bindTexture(const Texture* texture);
    void upload(const Texture& texture);
    void uploadLevels(const std::vector<std::vector<uint8_t>>& levels, int w, int h);
    void deleteDeadTextures();
    void releaseGl();

    bool ready_ = false;
    bool failed_ = false; // the shader failed in this context: do not retry every frame
    uint64_t generation_ = 0;
    uint32_t program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    int projectionLocation_ = -1, samplerLocation_ = -1;
    size_t vertexCapacity_ = 0; // bytes
    uint32_t indexQuads_ = 0;
    uint32_t clearColor_ = 0x000000;
    int drawCalls_ = 0;
    uint32_t boundTexture_ = 0;
    std::vector<uint32_t> liveTextures_; // names uploaded in this context and not yet deleted
    bool warnedMipmaps_ = false;
    bool droppedPixels_ = false; // a texture let its pixels go in this frame
    QuadList quads_;
    std::vector<Texture::GpuSlot> dead_;
};

} // namespace kv
