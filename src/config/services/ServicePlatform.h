#pragma once

#include "platform/core/AssetReader.h"

#include <string>

namespace kv {

class HttpClient;
class NotificationScheduler;
class RatingService;
class Analytics;
class Chartboost;
class RevMob;
class AdMob;
class PushService;

// The outside services the facade speaks to. Any of them may be missing (null): the facade then
// does without, as it does on a device that lacks the service.
struct ServicePlatform {
    HttpClient* http = nullptr;
    // Base URL of the static file host of the remote configuration and the promotion images;
    // empty: there is none, and the remote configuration always fails at once.
    std::string fileHostUrl;
    NotificationScheduler* notifications = nullptr;
    RatingService* rating = nullptr;
    Analytics* analytics = nullptr;
    Chartboost* chartboost = nullptr;
    RevMob* revmob = nullptr;
    AdMob* admob = nullptr;
    PushService* push = nullptr;
    // The images built into the application, by file name ("<game>.png"); empty when absent.
    AssetReader builtInImage;
};

} // namespace kv
