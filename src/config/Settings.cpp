#include "config/Settings.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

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
    if (!values.is_object()) throw std::runtime_error("settings must be a JSON object");
    Settings settings;
    for (const auto& item : values.items()) {
        if (std::find(kKnownKeys.begin(), kKnownKeys.end(), item.key()) == kKnownKeys.end())
            log::line("settings: ignoring unknown key \"" + item.key() + "\"");
        else
            settings.values_[item.key()] = item.value();
    }
    return settings;
}

Settings Settings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the settings file " + path);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json values = nlohmann::json::parse(text.str(), nullptr, false);
    if (values.is_discarded()) throw std::runtime_error("the settings file " + path + " is not valid JSON");
    return fromJson(values);
}

std::string Settings::text(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double Settings::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

} // namespace kv
