#pragma once

#include "cloud/DeviceInfo.h"
#include "cloud/Parse.h"

#include <optional>
#include <string>

namespace kv {

class Settings;

// The cloud's part of the configuration file.
struct CloudSettings {
    ParseEndpoint endpoint;                   // "parseApiUrl", "parseAppId", "parseRestKey"
    std::optional<std::string> advertisingId; // "advertisingId"; absent, empty or "limited": none
    std::string caFile;                       // "caFile": certificates to trust for HTTPS
};

// The backend's address, keys and certificates from the settings file; the keys are kept out of the log.
CloudSettings cloudSettings(const Settings& settings);

// The advertising id as the cloud sees it: the value "limited" (tracking limited by the user) and
// the empty text are none.
std::optional<std::string> advertisingIdFrom(const std::string& value);

} // namespace kv
