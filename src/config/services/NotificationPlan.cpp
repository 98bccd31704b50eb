/*
 * Turns the "notifications" part of the configuration into local reminders and reports when one is
 * received or opened. schedule() can be called repeatedly: it subscribes to a scheduler once, then
 * cancels and replaces the reminder of each listed day. Both signals share one handler, which
 * clears the badge and logs through the latest callback given.
 */
#include "config/services/NotificationPlan.h"

#include "platform/core/Clock.h"
#include "platform/services/NotificationScheduler.h"

namespace kv {

namespace {

// Returns a reference to a lasting null value for an absent key, so callers can keep the reference
// and only test the type.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
    static const nlohmann::json none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

} // namespace

void NotificationPlan::listen(NotificationScheduler& scheduler) {
    if (listening_ == &scheduler) return;
    listening_ = &scheduler;
    subscriptions_.clear();
    auto arrived = [this, &scheduler](const nlohmann::json& data) {
        scheduler.setBadgeNumber(0);
        auto id = data.is_object() ? data.find("notid") : data.end();
        // Reminders made below carry ids from 900 up and count as invitations; a smaller, absent
        // or non-numeric id is logged as custom.
        bool invitation = data.is_object() && id != data.end() && id->is_number() && id->get<double>() >= kFirstId;
        if (logEvent_) logEvent_(invitation ? "startNotifInvitation" : "startNotifCustom");
    };
    subscriptions_.push_back(scheduler.received.subscribe(arrived));
    subscriptions_.push_back(scheduler.opened.subscribe(arrived));
}

void NotificationPlan::schedule(const nlohmann::json& config, NotificationScheduler* scheduler, Clock& clock,
                                LogEvent logEvent) {
    auto plan = config.find("notifications");
    if (plan == config.end() || !plan->is_object() || !scheduler || !scheduler->supported()) return;
    logEvent_ = std::move(logEvent);
    if (!scheduler->registered()) scheduler->registerForNotifications();
    listen(*scheduler);
    scheduler->setBadgeNumber(0);

    const nlohmann::json& days = member(*plan, "days");
    const nlohmann::json& texts = member(*plan, "texts");
    const nlohmann::json& titleValue = member(*plan, "title");
    std::string title = titleValue.is_string() ? titleValue.get<std::string>() : "";
    if (!days.is_array()) return;
    double now = clock.now();
    for (size_t i = 0; i < days.size(); ++i) {
        int id = kFirstId + static_cast<int>(i);
        // Cancelled before the type check, so an entry that is not a whole number also removes its
        // old reminder. With days [1, 3], id 900 is due in 86,400,000 ms and id 901 in 259,200,000
        // ms.
        scheduler->cancel(id);
        if (!days[i].is_number_integer()) continue;
        LocalNotification n;
        n.id = id;
        n.fireTime = now + static_cast<double>(days[i].get<long long>()) * kDayMs;
        n.title = title;
        n.text = texts.is_array() && i < texts.size() && texts[i].is_string() ? texts[i].get<std::string>() : "";
        n.data = {{"notid", id}};
        scheduler->schedule(n);
    }
}

} // namespace kv
