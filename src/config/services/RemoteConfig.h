#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The members of the remote configuration file that the facade reads, each taken only in its
// form; a member that is absent or not of its form is none here, so the current value stays.
struct RemoteConfig {
    std::optional<int> fullscreenAds;                   // 0 or 1
    std::optional<nlohmann::json> fsAds;                // location name to location strategy
    std::optional<std::vector<std::string>> promoGames; // the texts of the array, in order
    long long version = 0;                              // the newest version; 0 when none is given
};

// Reads the file's text (at most 256 KiB, nested no deeper than JSON from outside may be). Gives
// nullopt and the reason when it is not a JSON object.
std::optional<RemoteConfig> readRemoteConfig(std::string_view text, std::string* error);

} // namespace kv
