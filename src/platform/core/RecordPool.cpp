#include "platform/core/RecordPool.h"

namespace kv {

void* RecordPool::allocate(size_t bytes, size_t alignment) {
    if (!pooled(bytes, alignment)) return ::operator new(bytes, std::align_val_t(alignment));
    const size_t index = sizeClass(bytes);
    if (void* block = free_[index]) {
        free_[index] = *static_cast<void**>(block);
        return block;
    }
    const size_t rounded = (index + 1) * kStep;
    if (left_ < rounded) {
        chunks_.push_back(std::make_unique<std::byte[]>(chunkBytes_));
        next_ = chunks_.back().get();
        left_ = chunkBytes_;
        chunkBytes_ = std::min(2 * chunkBytes_, kLargestChunkBytes);
    }
    void* block = next_;
    next_ += rounded;
    left_ -= rounded;
    return block;
}

void RecordPool::deallocate(void* block, size_t bytes, size_t alignment) {
    if (!block) return;
    if (!pooled(bytes, alignment)) {
        ::operator delete(block, std::align_val_t(alignment));
        return;
    }
    const size_t index = sizeClass(bytes);
    *static_cast<void**>(block) = free_[index];
    free_[index] = block;
}

} // namespace kv
