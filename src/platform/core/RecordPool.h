#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace kv {

// Memory for small records that come and go by the thousand (shared counts, map entries): a
// freed block is kept for the next record of its size, so that once a match has warmed up its
// births, deaths and dropped food allocate nothing. Blocks above kMaxPooled bytes, or aligned
// beyond the standard alignment, come from the heap as usual. Not thread-safe. Everything allocated
// must be freed before the pool goes (declare it before what allocates from it).
class RecordPool {
public:
    static constexpr size_t kStep = alignof(std::max_align_t);
    static constexpr size_t kMaxPooled = 512;

    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    void* allocate(size_t bytes, size_t alignment);
    void deallocate(void* block, size_t bytes, size_t alignment);

private:
    // Each chunk twice the last, up to the largest: a match that grows needs few of them.
    static constexpr size_t kFirstChunkBytes = 16 << 10;
    static constexpr size_t kLargestChunkBytes = 1 << 20;
    static bool pooled(size_t bytes, size_t alignment) { return bytes <= kMaxPooled && alignment <= kStep; }
    static size_t sizeClass(size_t bytes) { return (std::max<size_t>(bytes, 1) + kStep - 1) / kStep - 1; }

    // The freed blocks of each size, linked through their own first bytes: freeing allocates nothing.
    std::array<void*, kMaxPooled / kStep> free_{};
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    size_t chunkBytes_ = kFirstChunkBytes;
    std::byte* next_ = nullptr; // the unused rest of the last chunk
    size_t left_ = 0;
};

// A standard allocator over a RecordPool, for containers and shared pointers.
template <class T> class PoolAllocator {
public:
    using value_type = T;

    // Implicit, so that a container is made with its pool as it is: `map{&pool}`.
    PoolAllocator(RecordPool* pool) noexcept : pool_(pool) {}
    template <class U> PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool()) {}

    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(pool_->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { pool_->deallocate(p, n * sizeof(T), alignof(T)); }
    RecordPool* pool() const noexcept { return pool_; }

    template <class U> bool operator==(const PoolAllocator<U>& other) const noexcept { return pool_ == other.pool(); }

private:
    RecordPool* pool_;
};

} // namespace kv
