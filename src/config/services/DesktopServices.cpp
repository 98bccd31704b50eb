/*
 * Builds the desktop services once from the stage, the settings and the game configuration, and
 * lends them out as a set of pointers through platform().
 */
#include "config/services/DesktopServices.h"

#include "config/Settings.h"
#include "platform/stage/Stage.h"

namespace kv {

namespace {

std::string storePage(const nlohmann::json& config) {
    auto id = config.find("googleid");
    return id != config.end() && id->is_string() && !id->get<std::string>().empty()
               ? "market://details?id=" + id->get<std::string>()
               : std::string();
}

int versionOf(const nlohmann::json& config) {
    auto version = config.find("version");
    // A missing or non-integer version counts as 0; get<int>() would throw on text.
    return version != config.end() && version->is_number_integer() ? version->get<int>() : 0;
}

} // namespace

// The advertising id is absent only when the settings lack the key; a value of the wrong type is
// passed on as empty text.
DesktopServices::DesktopServices(Stage& stage, HttpClient& http, const Settings& settings,
                                 const nlohmann::json& config, AssetReader builtIn)
    : http_(http), builtIn_(std::move(builtIn)), fileHostUrl_(settings.text("fileHostUrl")), analytics_(stage.dataDir / "analytics.jsonl", stage.clock),
      notifications_(stage.dataDir, stage.post), rating_(stage.dialogs, stage.urls, stage.dataDir, versionOf(config), storePage(config)),
      chartboost_(stage.post), revmob_(stage.post),
      // The raw id: the facade itself treats "limited" as none.
      admob_(stage.post, settings.has("advertisingId") ? std::optional(settings.text("advertisingId")) : std::nullopt) {}

// The pointers lead into this object, so it must outlive each ServicePlatform it returns.
ServicePlatform DesktopServices::platform() {
    ServicePlatform p;
    p.http = &http_;
    p.fileHostUrl = fileHostUrl_;
    p.notifications = &notifications_;
    p.rating = &rating_;
    p.analytics = &analytics_;
    p.chartboost = &chartboost_;
    p.revmob = &revmob_;
    p.admob = &admob_;
    p.builtInImage = builtIn_;
    return p;
}

} // namespace kv
