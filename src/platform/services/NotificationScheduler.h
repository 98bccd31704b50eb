#pragma once

#include "platform/core/Signal.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kv {

struct LocalNotification {
    int id = 0;
    double fireTime = 0; // wall-clock ms
    std::string title;
    std::string text;
    std::string actionText;
    nlohmann::json data = nlohmann::json::object(); // handed back when it arrives or is opened
};

// The device's scheduler of local notifications.
class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;
    // False where the device has no scheduler; registering asks the player for permission.
    virtual bool supported() const = 0;
    virtual bool registered() const = 0;
    virtual void registerForNotifications() = 0;
    // The number shown on the application's icon.
    virtual void setBadgeNumber(int number) = 0;
    // Drops the pending notification `id`; an unknown id does nothing.
    virtual void cancel(int id) = 0;
    // Replaces a pending notification with the same id.
    virtual void schedule(const LocalNotification& notification) = 0;
    // The notifications not yet fired.
    virtual std::vector<LocalNotification> pending() const = 0;

    // A notification arrived while the application runs / the application was opened from one;
    // the argument is the notification's data.
    Signal<const nlohmann::json&> received, opened;
};

} // namespace kv
