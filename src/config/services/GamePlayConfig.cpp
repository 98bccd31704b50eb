#include "config/services/GamePlayConfig.h"

#include "config/Settings.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <limits>

namespace kv {

namespace {

// The keys of the record that are settings. "admobpublisherid" and "revmobid" are the AdMob
// publisher id and the RevMob application id: account ids like the others, so not built in.
const char* const kConfigSettingKeys[] = {"googleid", "chartboostid",     "chartboostsig", "admobid",
                                            "admobbannerid", "admobpublisherid", "revmobid",      "flurryid",
                                            "batchid",       "batchsenderid"};

nlohmann::json notificationSchedule() {
    const char* invite = "Come back and complete your journey!";
    const char* name = "Kelvora!";
    const char* enjoy = "Enjoy the real journey!";
    return {{"title", "Come back!"},
            {"days", {2, 4, 7, 10, 14, 18, 23, 28, 33}},
            {"texts", {invite, name, enjoy, invite, name, enjoy, invite, name, enjoy}}};
}

} // namespace

nlohmann::json gamePlayConfig(const Settings& settings) {
    nlohmann::json config = {{"gameid", "Kelvora"}, {"version", 121}, {"notifications", notificationSchedule()}};
    for (const char* key : kConfigSettingKeys) {
        std::string value = settings.text(key);
        if (!value.empty()) config[key] = value;
    }
    return config;
}

void fillConfigDefaults(nlohmann::json& config) {
    if (!config.is_object()) config = nlohmann::json::object();
    auto missing = [&config](const char* key) { return !config.contains(key) || config[key].is_null(); };
    if (missing("gameid") || !config["gameid"].is_string()) {
        config["gameid"] = "test";
        log::line("WARNING: gameid not configured!");
    }
    if (missing("appleid")) config["appleid"] = "0";
    // The version is read as an int and compared with the remote one: only a whole number in range is one.
    if (missing("version") || !wholeNumber(config["version"], 0, std::numeric_limits<int>::max())) {
        config["version"] = 100;
        log::line("WARNING: version not configured!");
    }
    if (missing("chartboostid")) log::line("WARNING: chartboostid not configured!");
    if (missing("flurryid")) log::line("WARNING: flurryid not configured!");
}

} // namespace kv
