/*
 * Turns a settings file into a filtered JSON object: load() reads and parses under one size limit,
 * then fromJson() keeps the known keys. Value types are not checked at that point but by text()
 * and number() at each read, so a badly typed setting does not stop the load.
 */
#include "config/Settings.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kv {

namespace {
// Keep in step with the README's table of settings.
constexpr std::array kKnownKeys = {"language",      "screenWidth",   "screenHeight",     "screenDpi",  "parseApiUrl",
                                   "parseAppId",    "parseRestKey",  "advertisingId",    "caFile",     "fileHostUrl",
                                   "googleid",      "chartboostid",  "chartboostsig",    "admobid",    "admobbannerid",
                                   "admobpublisherid", "revmobid",   "flurryid",         "batchid",    "batchsenderid",
                                   "promoNickname"};
} // namespace

Settings Settings::fromJson(const nlohmann::json& values) {
    // This must precede the loop: items() on an array would walk it with the indexes as keys.
    if (!values.is_object()) throw std::runtime_error("settings must be a JSON object");
    Settings settings;
    for (const auto& item : values.items()) {
        // A new setting must be added to kKnownKeys; otherwise it is dropped here, has() gives
        // false and text() returns the fallback.
        if (std::find(kKnownKeys.begin(), kKnownKeys.end(), item.key()) == kKnownKeys.end())
            log::line("settings: ignoring unknown key \"" + item.key() + "\"");
        else
            settings.values_[item.key()] = item.value();
    }
    return settings;
}

Settings Settings::load(const std::string& path) {
    FileText file = readBoundedFile(path, kSettingsJsonBytes);
    if (!file.read()) throw std::runtime_error("cannot read the settings file " + path + ": " + file.reason());
    std::string why;
    std::optional<nlohmann::json> values = parseJson(file.text, kSettingsJsonBytes, &why);
    // The parser's reason completes the sentence begun here, so it has to read well after "is".
    if (!values) throw std::runtime_error("the settings file " + path + " is " + why);
    return fromJson(*values);
}

std::string Settings::text(const std::string& key, const std::string& fallback) const {
    return JsonFields(values_, "settings").text(key, fallback);
}

double Settings::number(const std::string& key, double fallback, double min, double max) const {
    return JsonFields(values_, "settings").number(key, fallback, min, max);
}

} // namespace kv
