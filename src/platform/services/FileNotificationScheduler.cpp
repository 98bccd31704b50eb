/*
 * Keeps the pending notifications, the registered flag and the badge number as values of one JSON
 * store. cancel and schedule take a copy of the list from pendingList, edit it and hand it to
 * save, which sets it in memory and arranges one write per burst. Reads come from the store's
 * memory, so they see a change before it is on disk. Without a store, changes are dropped and
 * reads answer false or empty.
 */
#include "platform/services/FileNotificationScheduler.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace kv {

namespace {

nlohmann::json toJson(const LocalNotification& n) {
    return {{"id", n.id},   {"fireTime", n.fireTime},     {"title", n.title},
            {"text", n.text}, {"actionText", n.actionText}, {"data", n.data}};
}

std::string text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Entries written by hand or by an older version may lack members or have odd ones: those get
// neutral values.
LocalNotification fromJson(const nlohmann::json& j) {
    LocalNotification n;
    // The id is read unchecked, so an entry must have passed isEntry, as those from pendingList
    // have.
    n.id = j["id"].get<int>();
    auto time = j.find("fireTime");
    if (time != j.end() && time->is_number()) n.fireTime = time->get<double>();
    n.title = text(j, "title");
    n.text = text(j, "text");
    n.actionText = text(j, "actionText");
    if (j.contains("data") && j["data"].is_object()) n.data = j["data"];
    return n;
}

bool isEntry(const nlohmann::json& j) { return j.is_object() && j.contains("id") && j["id"].is_number_integer(); }

} // namespace

FileNotificationScheduler::FileNotificationScheduler(const std::filesystem::path& dataDir, Post post)
    : store_(Store::open(dataDir, "notifications")), post_(std::move(post)) {}

// What was planned last must survive the end of the run.
FileNotificationScheduler::~FileNotificationScheduler() {
    if (writePending_) write();
}

bool FileNotificationScheduler::registered() const {
    const nlohmann::json* value = store_ ? store_->get("registered") : nullptr;
    return value && value->is_boolean() && value->get<bool>();
}

void FileNotificationScheduler::registerForNotifications() { save("registered", true); }

void FileNotificationScheduler::setBadgeNumber(int number) { save("badge", number); }

nlohmann::json FileNotificationScheduler::pendingList() const {
    const nlohmann::json* value = store_ ? store_->get("pending") : nullptr;
    nlohmann::json list = nlohmann::json::array();
    // A value that is not an array counts as an empty list. Entries without an integer id are
    // skipped, so the next cancel or schedule drops them from the store too.
    if (value && value->is_array())
        for (const auto& entry : *value)
            if (isEntry(entry)) list.push_back(entry);
    return list;
}

void FileNotificationScheduler::cancel(int id) {
    nlohmann::json list = pendingList();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const nlohmann::json& j) { return j["id"] == id; }),
               list.end());
    save("pending", std::move(list));
}

void FileNotificationScheduler::schedule(const LocalNotification& notification) {
    nlohmann::json list = pendingList();
    // Taking out the old entry first keeps one entry per id; a replaced one moves to the end.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const nlohmann::json& j) { return j["id"] == notification.id; }),
               list.end());
    list.push_back(toJson(notification));
    save("pending", std::move(list));
}

std::vector<LocalNotification> FileNotificationScheduler::pending() const {
    std::vector<LocalNotification> out;
    for (const auto& entry : pendingList()) out.push_back(fromJson(entry));
    return out;
}

void FileNotificationScheduler::save(const std::string& key, nlohmann::json value) {
    if (!store_) return;
    store_->set(key, std::move(value));
    // Three schedule calls in a burst set the list three times but post once: the queued write
    // flushes whatever the store holds by then.
    if (writePending_) return;
    if (!post_) return write();
    writePending_ = true;
    post_(lifetime_.guard([this] {
        if (writePending_) write();
    }));
}

void FileNotificationScheduler::write() {
    // Cleared before the flush, so that after a failed one the next save arranges another write.
    writePending_ = false;
    if (!store_->flush()) log::line("notifications: the pending list could not be written");
}

} // namespace kv
