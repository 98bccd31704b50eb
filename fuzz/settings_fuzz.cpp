// The settings file: any content loads or gives a one-line error, and every value read is checked.
#include "config/Settings.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

// Parses the bytes as JSON, builds settings from them and reads values back through the getters;
// input that isn't a JSON object ends the run early as a pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::log::setQuiet(true);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<nlohmann::json> values = kv::parseJson(text, kv::kSettingsJsonBytes);
    if (!values || !values->is_object()) return 0;
    kv::Settings settings = kv::Settings::fromJson(*values);
    for (const char* key : {"screenWidth", "screenHeight", "screenDpi"}) {
        double pixels = settings.number(key, 100, 1, 1 << 16);
        // Negated so that NaN, which fails both comparisons, aborts too: casting it to int below
        // would be undefined.
        if (!(pixels >= 1 && pixels <= (1 << 16))) std::abort();
        (void)static_cast<int>(pixels);
    }
    (void)settings.text("language", "en");
    (void)settings.text("fileHostUrl");
    return 0;
}
