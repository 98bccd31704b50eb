#include "cloud/CloudSettings.h"

#include "config/Settings.h"
#include "platform/core/Log.h"

namespace kv {

std::optional<std::string> advertisingIdFrom(const std::string& value) {
    if (value.empty() || value == "limited") return std::nullopt;
    return value;
}

CloudSettings cloudSettings(const Settings& settings) {
    CloudSettings cloud;
    cloud.endpoint.apiUrl = settings.text("parseApiUrl");
    cloud.endpoint.appKey = settings.text("parseAppId");
    cloud.endpoint.restKey = settings.text("parseRestKey");
    // Both travel as headers with every request, and a failing backend may echo them back.
    log::addSecret(cloud.endpoint.appKey);
    log::addSecret(cloud.endpoint.restKey);
    cloud.advertisingId = advertisingIdFrom(settings.text("advertisingId"));
    cloud.caFile = settings.text("caFile");
    return cloud;
}

} // namespace kv
