#pragma once

#include "config/services/ServicePlatform.h"
#include "platform/core/AssetReader.h"
#include "platform/services/DesktopAdNetworks.h"
#include "platform/services/DialogRatingService.h"
#include "platform/services/FileAnalytics.h"
#include "platform/services/FileNotificationScheduler.h"

#include <nlohmann/json.hpp>

#include <string>

namespace kv {

class HttpClient;
class Settings;
struct Stage;

// The outside services as this machine has them: analytics and pending notifications as files of
// the data directory, the rating prompt as a message box, ad networks that have nothing to show,
// and no push service. The settings give the file host and the advertising id; `builtIn` reads
// the images delivered with the game.
class DesktopServices {
public:
    // Makes every service at once; the files they keep live in the stage's data directory.
    DesktopServices(Stage& stage, HttpClient& http, const Settings& settings, const nlohmann::json& config,
                    AssetReader builtIn);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // The services, for the facade's configure().
    ServicePlatform platform();

private:
    HttpClient& http_;
    AssetReader builtIn_;
    std::string fileHostUrl_;
    FileAnalytics analytics_;
    FileNotificationScheduler notifications_;
    DialogRatingService rating_;
    DesktopChartboost chartboost_;
    DesktopRevMob revmob_;
    DesktopAdMob admob_;
};

} // namespace kv
