#include "config/services/RemoteConfig.h"

#include "platform/core/Json.h"

#include <limits>

namespace kv {

namespace {

// Versions are compared with this build's int version; a larger one is not a version.
constexpr long long kMaxVersion = std::numeric_limits<int>::max();
// The fallback of a number that is absent or out of its range.
constexpr long long kAbsent = -1;

} // namespace

std::optional<RemoteConfig> readRemoteConfig(std::string_view text, std::string* error) {
    std::optional<nlohmann::json> remote = parseJson(text, kRemoteConfigJsonBytes, error);
    if (!remote) return std::nullopt;
    if (!remote->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    RemoteConfig config;
    JsonFields fields(*remote, "remote config");
    if (long long on = fields.integer("fullscreenAds", kAbsent, 0, 1); on != kAbsent) config.fullscreenAds = static_cast<int>(on);
    if (auto table = remote->find("fsAds"); table != remote->end() && table->is_object()) config.fsAds = *table;
    if (auto games = remote->find("promoGames"); games != remote->end() && games->is_array()) {
        config.promoGames.emplace();
        for (const auto& name : *games)
            if (name.is_string()) config.promoGames->push_back(name.get<std::string>());
    }
    config.version = fields.integer("version", 0, 0, kMaxVersion);
    return config;
}

} // namespace kv
