#pragma once

#include "platform/core/Signal.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace kv {

class Clock;
class NotificationScheduler;

// The reminders of the configuration record's "notifications" schedule: notification 900 + i is
// due "days"[i] whole days after the latest time the configuration settled.
class NotificationPlan {
public:
    static constexpr int kFirstId = 900;
    static constexpr double kDayMs = 24 * 60 * 60000.0;

    using LogEvent = std::function<void(const std::string& name)>;

    // Does nothing without a schedule or without a scheduler that works here.
    void schedule(const nlohmann::json& config, NotificationScheduler* scheduler, Clock& clock, LogEvent logEvent);

private:
    void listen(NotificationScheduler& scheduler);

    NotificationScheduler* listening_ = nullptr;
    LogEvent logEvent_;
    // Only those to the scheduler listened to now.
    std::vector<Connection> subscriptions_;
};

} // namespace kv
