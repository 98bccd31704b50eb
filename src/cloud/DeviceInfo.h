#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kv {

// What the cloud records say about this device.
struct DeviceInfo {
    std::optional<std::string> advertisingId; // none while unknown or when ad tracking is limited
    std::optional<std::string> model;         // maker and model joined by a blank
    std::optional<std::string> os;            // system name and version
    std::function<bool()> hasInternetConnection = [] { return true; };
};

} // namespace kv
