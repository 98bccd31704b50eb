/*
 * Holds a texture's pixels on the CPU side, with their mipmap levels, and maps texel rectangles to
 * texture coordinates. Pixels that a source function can make again may be dropped and later
 * restored, levels included. A dying texture does not delete its GPU name but queues it, and
 * takeDeleted() hands the queued names over in one go. Pixel data of the wrong size is logged and
 * replaced by zeros, so a buffer always matches its texture's dimensions when uploaded or copied.
 */
#include "platform/display/Texture.h"

#include "platform/core/Log.h"
#include "platform/display/Mipmaps.h"
#include "platform/display/TextureGpu.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <string>

namespace kv {

namespace {

std::mutex deletedMutex;
// Never destroyed: a texture held by some other static object may die after it would be.
std::vector<Texture::GpuSlot>& deletedNames() {
    static auto* names = new std::vector<Texture::GpuSlot>;
    return *names;
}

// Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, but 6 & 5 is 4.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

size_t byteCount(int width, int height) {
    // Widened before multiplying: 32768 by 32768 pixels at 4 bytes each would overflow an int.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

} // namespace

namespace gpu {

uint64_t newGeneration() {
    // The first number given is 1; the atomic keeps numbers distinct across threads.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void queueDelete(Texture::GpuSlot slot) {
    std::lock_guard lock(deletedMutex);
    deletedNames().push_back(slot);
}

void takeDeleted(std::vector<Texture::GpuSlot>& out) {
    // Emptied before the swap, since its old contents would otherwise land in the shared list.
    out.clear();
    std::lock_guard lock(deletedMutex);
    out.swap(deletedNames());
}

} // namespace gpu

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, bool mipmaps)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), mipmaps_(mipmaps),
      pixels_(std::move(pixels)) {
    makeLevels();
}

void Texture::makeLevels() const {
    levels_.clear();
    // Levels exclude the full-size image: 8x2 gives 4x1, 2x1 and 1x1, while 1x1 gives none.
    if (!mipmaps_ || !powerOfTwo(width_) || !powerOfTwo(height_) || pixels_.empty()) return;
    int w = width_, h = height_;
    const std::vector<uint8_t>* from = &pixels_;
    while (w > 1 || h > 1) {
        std::vector<uint8_t> level;
        halveRgba(from->data(), w, h, level);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        levels_.push_back(std::move(level));
        // Taken again after each push, which may move the stored vectors.
        from = &levels_.back();
    }
}

bool Texture::dropPixels() const {
    // Without a source these pixels could not be made again, so they stay.
    if (!source_ || pixels_.empty()) return false;
    // Swapped with empty vectors: clear() alone would keep the memory.
    std::vector<uint8_t>().swap(pixels_);
    std::vector<std::vector<uint8_t>>().swap(levels_);
    return true;
}

std::vector<uint8_t> Texture::currentPixels() const {
    if (!pixels_.empty() || !source_) return pixels_;
    std::vector<uint8_t> made;
    try {
        made = source_();
    } catch (const std::exception& e) {
        log::line("texture " + std::to_string(width_) + "x" + std::to_string(height_) +
                  " could not be made again: " + e.what());
    }
    // A source that threw leaves `made` empty, so it is caught by this size check too.
    size_t wanted = byteCount(width_, height_);
    if (made.size() != wanted) {
        log::line("texture " + std::to_string(width_) + "x" + std::to_string(height_) + " was made again with " +
                  std::to_string(made.size()) + " bytes instead of " + std::to_string(wanted) + "; drawn transparent");
        made.assign(wanted, 0);
    }
    return made;
}

void Texture::restorePixels() const {
    if (!pixels_.empty() || !source_) return;
    pixels_ = currentPixels();
    // dropPixels() discarded the levels along with the pixels.
    makeLevels();
}

Texture::~Texture() {
    if (gpu_.name != 0) gpu::queueDelete(gpu_);
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height,
                                             std::vector<uint8_t> rgbaPremultiplied, bool mipmaps) {
    // Clamped before the byte count, where a negative size would turn into a huge unsigned one.
    width = std::max(width, 0);
    height = std::max(height, 0);
    size_t wanted = byteCount(width, height);
    if (rgbaPremultiplied.size() != wanted) {
        log::line("texture " + std::to_string(width) + "x" + std::to_string(height) + " got " +
                  std::to_string(rgbaPremultiplied.size()) + " bytes instead of " +
                  std::to_string(wanted) + "; drawn transparent");
        rgbaPremultiplied.assign(wanted, 0);
    }
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(rgbaPremultiplied), mipmaps));
}

std::shared_ptr<Texture> Texture::ofSize(int width, int height) {
    // With neither pixels nor a source, currentPixels() returns an empty vector.
    return std::shared_ptr<Texture>(new Texture(width, height, {}, false));
}

TextureRegion::TextureRegion(std::shared_ptr<Texture> texture)
    : TextureRegion(texture, 0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0) {}

TextureRegion::TextureRegion(std::shared_ptr<Texture> texture, int x, int y, int width, int height, double scale)
    : texture_(std::move(texture)), x_(x), y_(y), width_(std::max(width, 0)), height_(std::max(height, 0)),
      scale_(scale > 0 && std::isfinite(scale) ? scale : 1) {
    // Leaves the coordinates at their initial values instead of dividing by zero.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return;
    float tw = static_cast<float>(texture_->width());
    float th = static_cast<float>(texture_->height());
    u0_ = static_cast<float>(x_) / tw;
    v0_ = static_cast<float>(y_) / th;
    // In a texture 256 wide, x 32 and width 64 give u from 0.125 to 0.375.
    u1_ = static_cast<float>(x_ + width_) / tw;
    v1_ = static_cast<float>(y_ + height_) / th;
}

TextureRegion TextureRegion::region(int x, int y, int width, int height) const {
    // Offsets count from this region's corner: 8 inside a region at 32 becomes 40 in the texture.
    return TextureRegion(texture_, x_ + x, y_ + y, width, height, scale_);
}

TextureRegion region(const std::shared_ptr<Texture>& texture, int x, int y, int width, int height) {
    return TextureRegion(texture, x, y, width, height);
}

} // namespace kv
