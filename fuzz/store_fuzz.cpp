// The store reader: any file content opens a store (or is set aside) and never crashes.
#include "platform/core/Log.h"
#include "platform/store/Store.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

// In memory when the machine offers it: every input is flushed, and a disk's fsync would make
// the run a few hundred inputs long. Never destroyed, so that the clean-up at exit can name it.
const std::filesystem::path& workDir() {
    static const auto* dir = [] {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto* path = new std::filesystem::path(base / ("kv-fuzz-store-" + std::to_string(::getpid())));
        kv::log::setQuiet(true);
        std::atexit([] { std::filesystem::remove_all(workDir()); });
        return path;
    }();
    return *dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = workDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "game.json", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto store = kv::Store::open(dir, "game");
    if (!store || !store->values().is_object()) std::abort();
    // What was kept must survive a round trip through the disk.
    store->set("fuzz", 1);
    if (!store->flush()) std::abort();
    auto again = kv::Store::open(dir, "game");
    if (!again || again->values() != store->values()) std::abort();
    return 0;
}
