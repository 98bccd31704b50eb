/*
 * Leads the installation from no player to a known one. With a player id stored, sync() merely
 * counts the session; otherwise it asks ParseDB for the device's record, and the answer comes back
 * through an event to onIFAInDBReceived. That handler adopts the player the record points at, or
 * has a new one created, whose id onPlayerCreated stores. The announcement that follows makes the
 * device and level records, and waits for onActivate when the application is in the background.
 */
#include "cloud/CloudManager.h"

#include "config/AppData.h"
#include "platform/core/Log.h"

#include <any>

namespace kv {

using nlohmann::json;

namespace {

// Yields "" when the field is missing, is no object or holds no text id, so callers test for one
// value: {"playerId":{"objectId":"a1"}} gives "a1", {"playerId":null} gives "".
std::string pointerId(const json& record, const char* field) {
    auto it = record.find(field);
    if (it == record.end() || !it->is_object()) return "";
    auto id = it->find("objectId");
    return id != it->end() && id->is_string() ? id->get<std::string>() : "";
}

} // namespace

CloudManager::CloudManager(ParseDB& db, AppData& data, const DeviceInfo& device)
    : db_(db), data_(data), device_(device) {
    // The pointer form of any_cast gives null for another type instead of throwing; such an event
    // then counts as "no device found".
    ifaListener_ = EventSender::listener([this](EventSender&, const std::any& found) {
        const auto* record = std::any_cast<std::optional<json>>(&found);
        onIFAInDBReceived(record ? *record : std::nullopt);
    });
    newPlayerListener_ = EventSender::listener([this] { onNewPlayerCreated(); });
}

// The listeners point at this object; the sender (ParseDB) may outlive it.
CloudManager::~CloudManager() {
    // The other listener sits on newPlayerCreatedEvent, a member that goes away with this object.
    if (db_.IFAInDBReceivedEvent.hasListener(ifaListener_)) db_.IFAInDBReceivedEvent.removeListener(ifaListener_);
}

bool CloudManager::isCloudCreated() const { return !data_.playerId.empty(); }

void CloudManager::sync(bool shouldLogUserSession) {
    _shouldLogUserSession = shouldLogUserSession;
    if (!db_.parse().ready()) return;
    if (!device_.hasInternetConnection()) {
        log::line("cloud: no network, the cloud sync waits for the next start or return");
        return;
    }
    if (isCloudCreated()) {
        progressSync();
        return;
    }
    // Added before the lookup, because without an advertising id isDeviceIFAinDB() dispatches
    // before it returns. The check avoids a second registration while an earlier lookup is still
    // open.
    if (!db_.IFAInDBReceivedEvent.hasListener(ifaListener_)) db_.IFAInDBReceivedEvent.addListener(ifaListener_);
    db_.isDeviceIFAinDB();
}

// The flag is cleared after counting, so one sync() counts at most one session, even when the
// player becomes known only after the lookup.
void CloudManager::progressSync() {
    if (!_shouldLogUserSession) return;
    logSession();
    _shouldLogUserSession = false;
}

// Sent as an increment operation, so the current count need not be read first.
void CloudManager::logSession() { db_.updatePlayer(json{{"sessionsCount", Parse::increment(1)}}); }

void CloudManager::onIFAInDBReceived(const std::optional<json>& device) {
    db_.IFAInDBReceivedEvent.removeListener(ifaListener_);
    std::string playerId = device ? pointerId(*device, "playerId") : "";
    if (!playerId.empty()) {
        // A reinstall on a known device: the old player goes on.
        data_.playerId = playerId;
        // get() would throw on an id that is not text; ParseDB::announceDevice passes on a record
        // only if its objectId is a non-empty string.
        data_.deviceName = (*device)["objectId"].get<std::string>();
        data_.write();
        progressSync();
        return;
    }
    if (device) log::line("cloud: the device record found names no player; a new player is made");
    // After a failed creation the listener is still registered, hence the check on the next
    // attempt.
    if (!newPlayerCreatedEvent.hasListener(newPlayerListener_)) newPlayerCreatedEvent.addListener(newPlayerListener_);
    db_.createNewPlayer(lifetime_.guard([this](const json* answer) { onPlayerCreated(answer); }));
}

void CloudManager::onPlayerCreated(const json* answer) {
    if (!answer) {
        log::line("Warning, player was not created!");
        return;
    }
    auto id = answer->find("objectId");
    if (!answer->is_object() || id == answer->end() || !id->is_string() || id->get<std::string>().empty()) {
        log::line("cloud: the new player's answer has no object id: " + log::excerpt(answer->dump()));
        return;
    }
    // Stored before the announcement, since the records made in onNewPlayerCreated point at this
    // player.
    data_.playerId = id->get<std::string>();
    data_.write();
    if (inFront_)
        newPlayerCreatedEvent.dispatch();
    else
        announceInFront_ = true;
}

void CloudManager::onNewPlayerCreated() {
    newPlayerCreatedEvent.removeListener(newPlayerListener_);
    db_.createNewDevice();
    // No item id is given, so this becomes a POST of a new record with num 0.
    db_.runBatchRequests({db_.createBatchRequestForLevelData(std::nullopt, 0, data_.scores)});
}

void CloudManager::onDeactivate(double now) {
    inFront_ = false;
    deactivateTimeStamp = now;
}

void CloudManager::onActivate(double now) {
    inFront_ = true;
    // Cleared before dispatching, so a held announcement goes out once.
    if (announceInFront_) {
        announceInFront_ = false;
        newPlayerCreatedEvent.dispatch();
    }
    // Gone at 1000000 ms and back at 1300000 ms is exactly 300000 ms, which is enough to sync;
    // 1299999 ms is not.
    if (deactivateTimeStamp && now - *deactivateTimeStamp >= kReturnSyncMs) sync(true);
}

} // namespace kv
