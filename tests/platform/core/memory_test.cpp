#include "platform/core/Memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace kv {
namespace {

// Only glibc's own allocator can be asked to give memory back; a sanitizer brings its own.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
long residentAnonymousKb() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "RssAnon:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

TEST(Memory, FreedMemoryInTheMiddleOfTheHeapGoesBackToTheSystem) {
    std::vector<void*> blocks;
    for (int i = 0; i < 16384; ++i) {
        void* block = std::malloc(4000);
        ASSERT_NE(block, nullptr);
        // Volatile: the compiler may not drop the blocks as unused.
        volatile char* bytes = static_cast<char*>(block);
        for (int k = 0; k < 4000; k += 512) bytes[k] = 1;
        blocks.push_back(block);
    }
    // Every 64th block stays, so the freed space lies between blocks in use, where free alone
    // never gives it back (it shrinks only the end of the heap).
    std::vector<void*> kept;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 64 == 63)
            kept.push_back(blocks[i]);
        else
            std::free(blocks[i]);
    }
    const long before = residentAnonymousKb();
    ASSERT_GT(before, 0);
    returnFreedMemory();
    const long after = residentAnonymousKb();
    for (void* block : kept) std::free(block);
    EXPECT_LT(after, before - 32 * 1024) << "kB resident before " << before << ", after " << after;
}
#endif

} // namespace
} // namespace kv
