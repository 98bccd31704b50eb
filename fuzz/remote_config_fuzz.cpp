// The remote configuration file: any answer body is read into checked members or refused.
#include "config/services/RemoteConfig.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::log::setQuiet(true);
    std::string why;
    auto config = kv::readRemoteConfig(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!config) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (config->fullscreenAds && *config->fullscreenAds != 0 && *config->fullscreenAds != 1) std::abort();
    if (config->version < 0) std::abort();
    if (config->fsAds && !config->fsAds->is_object()) std::abort();
    // The table is kept and printed later (the dump, the log): it must be safe to walk.
    if (config->fsAds) (void)config->fsAds->dump();
    return 0;
}
