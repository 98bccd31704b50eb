#include "platform/store/SyncDirectory.h"

#include <emscripten.h>

namespace kv {

// The page's files live in memory, mounted over IndexedDB: they outlast the page once the page
// copies them there (Module.kvPersist in web/index.html, which runs one copy at a time and
// another after it when more flushes came meanwhile). The copy finishes after this returns.
int syncDirectory(const std::filesystem::path&) {
    EM_ASM({ if (Module.kvPersist) Module.kvPersist(); });
    return 0;
}

} // namespace kv
