/*
 * Draws a display tree with OpenGL ES 2: collect() turns it into quads and batches, the quads go
 * into one vertex buffer, and each batch with a usable texture becomes one or more indexed draw
 * calls. A texture is uploaded when a batch needs it, and its slot keeps the GL name with the
 * generation of the context, which tells a usable name from one of a lost context. Names of
 * deleted textures arrive through a queue that render() empties before it uploads. render() runs
 * init() itself, and contextLost() makes the next init() start afresh.
 */
#include "platform/display/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/display/Root.h"
#include "platform/display/TextureGpu.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace kv {

namespace {

// 16-bit indices reach 65536 vertices: 16384 quads per draw call.
constexpr uint32_t kMaxQuadsPerCall = 16384;

// Slots fixed by link(), so that drawing needs no attribute lookups.
constexpr GLuint kPositionAttribute = 0, kUvAttribute = 1, kColorAttribute = 2;

const char* const kVertexShader = R"(#version 100
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec4 uProjection;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Texture coordinates into a 2048-texel sheet need more than mediump's 10 bits.
const char* const kFragmentShader = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// n & (n − 1) clears the lowest set bit, which leaves 0 only for a power of two: 64 & 63 is 0, but
// 96 & 95 is 64.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Gives the shader's name, or 0 once the driver's message is logged. A failed shader is deleted
// here, so the caller has nothing to free.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    log::line(std::string("renderer: shader does not compile: ") + info);
    glDeleteShader(shader);
    return 0;
}

GLuint link(GLuint vertex, GLuint fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute slots take effect at linking, so they must be bound before glLinkProgram.
    glBindAttribLocation(program, kPositionAttribute, "aPosition");
    glBindAttribLocation(program, kUvAttribute, "aUv");
    glBindAttribLocation(program, kColorAttribute, "aColor");
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    log::line(std::string("renderer: shader does not link: ") + info);
    glDeleteProgram(program);
    return 0;
}

void setBlend(BlendMode blend) {
    if (blend == BlendMode::None) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Premultiplied colours already contain their alpha, hence GL_ONE for the source. A source of
    // 50 at alpha 0.5 over 100 gives 50 + 50 = 100 as Normal and 150 as Add.
    glBlendFunc(GL_ONE, blend == BlendMode::Add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// Indices count from vertex 0 in every call and ES 2 has no base vertex, so a later quad is
// reached by moving the attribute pointers. They are byte offsets into the buffer bound to
// GL_ARRAY_BUFFER, which must be the vertex buffer by now.
void pointAttributesAt(size_t firstQuad) {
    auto base = static_cast<uintptr_t>(firstQuad * sizeof(Quad));
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glVertexAttribPointer(kUvAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at(offsetof(Vertex, color)));
}

} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() { releaseGl(); }

bool GlRenderer::init() {
    if (ready_) return true;
    if (failed_) return false;
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    // Both shaders are compiled before this test, so errors in both reach the log in one go.
    GLuint program = vertex && fragment ? link(vertex, fragment) : 0;
    // A linked program keeps its attached shaders alive; this only gives up the separate hold on
    // them.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (!program) {
        failed_ = true;
        return false;
    }
    program_ = program;
    projectionLocation_ = glGetUniformLocation(program_, "uProjection");
    samplerLocation_ = glGetUniformLocation(program_, "uTexture");
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    vertexCapacity_ = 0;
    indexQuads_ = 0;
    // Slots stamped with another generation no longer match, which makes bindTexture() upload
    // their textures again.
    generation_ = gpu::newGeneration();
    ready_ = true;
    return true;
}

void GlRenderer::render(const Root& root, int viewportWidth, int viewportHeight, int viewportX, int viewportY) {
    drawCalls_ = 0;
    if (!init()) return;
    deleteDeadTextures();
    collect(root, quads_);

    glViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear ignores the viewport but obeys the scissor box, so this must be off for the whole
    // surface to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(redOf(clearColor_) / 255.0f, greenOf(clearColor_) / 255.0f,
                 blueOf(clearColor_) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (quads_.quads.empty()) {
        glFlush();
        return;
    }

    float stageW = static_cast<float>(root.stageWidth() > 0 ? root.stageWidth() : viewportWidth);
    float stageH = static_cast<float>(root.stageHeight() > 0 ? root.stageHeight() : viewportHeight);
    if (stageW <= 0 || stageH <= 0) return;
    glUseProgram(program_);
    // Maps x from 0..stageW to −1..1 and y, which grows downwards on the stage, from 0..stageH to
    // 1..−1. On a stage 800 wide, x = 200 becomes 200 · 2 / 800 − 1 = −0.5.
    glUniform4f(projectionLocation_, 2.0f / stageW, -2.0f / stageH, -1.0f, 1.0f);
    glUniform1i(samplerLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Other GL code may have bound something since the last frame; 0 matches no uploaded texture,
    // so the first batch binds for real.
    boundTexture_ = 0;

    // This and ensureIndices() leave their buffers bound, and the attribute pointers and draw
    // calls below rely on that.
    uploadVertices();
    uint32_t largest = 0;
    for (const DrawBatch& b : quads_.batches) largest = std::max(largest, b.count);
    ensureIndices(std::min(largest, kMaxQuadsPerCall));

    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kUvAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    for (const DrawBatch& b : quads_.batches) {
        if (!bindTexture(b.texture)) continue;
        setBlend(b.blend);
        // A batch of 20000 quads takes two calls, of 16384 and 3616 quads, both reading the index
        // buffer from its start.
        for (uint32_t done = 0; done < b.count; done += kMaxQuadsPerCall) {
            uint32_t n = std::min(kMaxQuadsPerCall, b.count - done);
            pointAttributesAt(b.first + done);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls_;
        }
    }
    glDisableVertexAttribArray(kPositionAttribute);
    glDisableVertexAttribArray(kUvAttribute);
    glDisableVertexAttribArray(kColorAttribute);
    // The pixels that went to the driver in this frame are held there now: what the allocator
    // kept of them and of the start-up goes back to the system.
    if (std::exchange(droppedPixels_, false)) returnFreedMemory();
    // Off-screen surfaces are never swapped, and a software rasteriser keeps queuing the frames'
    // commands until something flushes them: flush every frame so memory stays flat.
    glFlush();
}

void GlRenderer::uploadVertices() {
    size_t bytes = quads_.quads.size() * sizeof(Quad);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Room for 100 quads is made 150 and for 10 quads 64; frames that fit only overwrite the start
    // of the buffer.
    if (bytes > vertexCapacity_) {
        // Grow with room to spare so that a slowly growing scene does not reallocate each frame.
        vertexCapacity_ = std::max(bytes + bytes / 2, size_t{64} * sizeof(Quad));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads_.quads.data());
}

void GlRenderer::ensureIndices(uint32_t quads) {
    // Bound ahead of the early return, because glDrawElements reads from this binding even when
    // the list is long enough.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    if (quads <= indexQuads_) return;
    // Index lists are the same for every frame: size them once for the largest batch seen.
    uint32_t count = std::min(kMaxQuadsPerCall, std::max(quads, indexQuads_ * 2));
    std::vector<uint16_t> indices(size_t{count} * 6);
    for (uint32_t q = 0; q < count; ++q) {
        // The cap on count keeps this in 16 bits: the last quad, 16383, starts at vertex 65532 and
        // ends at 65535.
        auto v = static_cast<uint16_t>(q * 4);
        uint16_t* out = &indices[size_t{q} * 6];
        // Two triangles over the corner order that collect() writes, where 0 and 1 share the top
        // edge and 2 and 3 the bottom one: quad 0 gives 0 1 2 and 1 3 2, quad 1 gives 4 5 6 and 5
        // 7 6.
        out[0] = v;
        out[1] = static_cast<uint16_t>(v + 1);
        out[2] = static_cast<uint16_t>(v + 2);
        out[3] = static_cast<uint16_t>(v + 1);
        out[4] = static_cast<uint16_t>(v + 3);
        out[5] = static_cast<uint16_t>(v + 2);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexQuads_ = count;
}

bool GlRenderer::bindTexture(const Texture* texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return false;
    // A reference to the texture's own record, which upload() fills, so the name compared below is
    // the new one.
    Texture::GpuSlot& slot = texture->gpuSlot();
    if (slot.name == 0 || slot.generation != generation_) upload(*texture);
    if (slot.name != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, slot.name);
        boundTexture_ = slot.name;
    }
    return true;
}

void GlRenderer::upload(const Texture& texture) {
    int w = texture.width(), h = texture.height();
    texture.restorePixels(); // after a lost context, from the texture's source
    bool mipmaps = texture.mipmaps() && powerOfTwo(w) && powerOfTwo(h);
    if (texture.mipmaps() && !mipmaps && !warnedMipmaps_) {
        warnedMipmaps_ = true;
        log::line("renderer: no mipmaps for a " + std::to_string(w) + "x" + std::to_string(h) +
                  " texture (GL ES 2 makes them for power-of-two sizes only)");
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The new texture stays bound, which saves bindTexture() a second bind.
    boundTexture_ = name;
    // One level per pixel: the zoom moves slowly, so a blend of two levels shows nothing that
    // the nearest level does not, and it costs a software rasteriser a fifth of the frame.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> transparent;
    const uint8_t* pixels = texture.pixels().data();
    // Without pixels the texture gets transparent texels, as a null pointer would leave its
    // contents undefined.
    if (texture.pixels().empty()) {
        transparent.assign(size_t(w) * size_t(h) * 4, 0);
        pixels = transparent.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The smaller levels come with the texture: a software GL would render them through a
    // shader it first has to compile, which costs more at start-up than the averaging.
    if (mipmaps) uploadLevels(texture.smallerLevels(), w, h);
    if (GLenum error = glGetError(); error != GL_NO_ERROR)
        log::line("renderer: uploading a " + std::to_string(w) + "x" + std::to_string(h) +
                  " texture failed with GL error " + std::to_string(error));
    // Stored even after a logged error, so a failing upload is not repeated every frame. The slot
    // serves bindTexture(); the list lets releaseGl() delete textures whose objects outlive the
    // renderer.
    texture.gpuSlot() = {name, generation_};
    liveTextures_.push_back(name);
    // Only now may the pixels go: glTexImage2D has taken its copy.
    if (texture.dropPixels()) droppedPixels_ = true;
}

// Level 0 is already uploaded, so levels[k] becomes level k + 1. An 8 × 2 texture goes on with 4 ×
// 1, 2 × 1 and 1 × 1; GL samples it properly only if the chain reaches 1 × 1, and reads w · h · 4
// bytes from each level.
void GlRenderer::uploadLevels(const std::vector<std::vector<uint8_t>>& levels, int w, int h) {
    for (size_t k = 0; k < levels.size(); ++k) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(k + 1), GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     levels[k].data());
    }
}

void GlRenderer::deleteDeadTextures() {
    gpu::takeDeleted(dead_);
    for (const Texture::GpuSlot& slot : dead_) {
        if (slot.generation > generation_) {
            gpu::queueDelete(slot); // another renderer's, made after this one
            continue;
        }
        // Names from older contexts died with them.
        if (slot.generation != generation_) continue;
        glDeleteTextures(1, &slot.name);
        // GL unbinds a deleted texture and may hand its name out again; a stale value here would
        // make bindTexture() skip a bind it needs.
        if (slot.name == boundTexture_) boundTexture_ = 0;
        auto it = std::find(liveTextures_.begin(), liveTextures_.end(), slot.name);
        if (it != liveTextures_.end()) {
            *it = liveTextures_.back();
            // The list has no order to keep, so the last name fills the gap.
            liveTextures_.pop_back();
        }
    }
}

std::vector<uint8_t> GlRenderer::readPixels(int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> raw(row * size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL counts rows from the bottom.
    std::vector<uint8_t> out(raw.size());
    // Flips the rows: with a height of 3, output row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[size_t(height - 1 - y) * row], row, &out[size_t(y) * row]);
    return out;
}

void GlRenderer::contextLost() {
    ready_ = false;
    // The shader gets another chance in the next context.
    failed_ = false;
    program_ = vertexBuffer_ = indexBuffer_ = 0;
    vertexCapacity_ = 0;
    indexQuads_ = 0;
    boundTexture_ = 0;
    liveTextures_.clear();
}

void GlRenderer::releaseGl() {
    if (!ready_) return;
    // Goes first, since it takes the names it deletes off liveTextures_; otherwise the call below
    // would delete them again.
    deleteDeadTextures();
    if (!liveTextures_.empty())
        glDeleteTextures(static_cast<GLsizei>(liveTextures_.size()), liveTextures_.data());
    GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program_);
    // Zeroes the names just deleted and clears ready_, so a further call does nothing.
    contextLost();
}

} // namespace kv
