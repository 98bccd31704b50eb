#include "platform/core/RecordPool.h"

#include <algorithm>

namespace kv {

void* RecordPool::allocate(size_t bytes, size_t alignment) {
    if (!pooled(bytes, alignment)) return ::operator new(bytes, std::align_val_t(alignment));
    const size_t rounded = (std::max<size_t>(bytes, 1) + kStep - 1) / kStep * kStep;
    std::vector<void*>& spare = free_[rounded / kStep - 1];
    if (!spare.empty()) {
        void* block = spare.back();
        spare.pop_back();
        return block;
    }
    if (left_ < rounded) {
        chunks_.push_back(std::make_unique<std::byte[]>(kChunkBytes));
        next_ = chunks_.back().get();
        left_ = kChunkBytes;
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
    const size_t rounded = (std::max<size_t>(bytes, 1) + kStep - 1) / kStep * kStep;
    free_[rounded / kStep - 1].push_back(block);
}

} // namespace kv
