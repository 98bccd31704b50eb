/*
 * Keeps a small record in public fields and mirrors it to a keyed store whose pointer may be null.
 * initialize() comes first: it either seeds an unmarked store or fills gaps and reads the fields
 * back. After that, changes to the fields reach the store only through write(). Flushes go through
 * flushStore(), and notFlushed carries a failure over to retryFlush().
 */
#include "config/AppData.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace kv {

std::string storeFailureMessage(int site) {
    return "Error... the local store \"" + std::string(AppData::kStoreName) +
           "\" failed to be written to disk #" + std::to_string(site);
}

AppData::AppData(Store* store, ReportError report) : store_(store), report_(std::move(report)) {}

void AppData::put(const std::string& key, nlohmann::json value) {
    if (store_) store_->set(key, std::move(value));
}

void AppData::putIfAbsent(const std::string& key, nlohmann::json value) {
    if (store_ && !store_->has(key)) store_->set(key, std::move(value));
}

void AppData::initialize() {
    // A null store counts as fresh too, which keeps readIdentities() from being reached without
    // one: it uses store_ unchecked.
    bool fresh = !store_ || !store_->has("wasPlay");
    if (fresh) {
        put("wasPlay", true);
        deviceName = playerId = deviceId = "";
        isProperDeviceName = pressedRateIt = false;
        put("deviceName", "");
        put("playerId", "");
        put("deviceId", "");
        put("isProperDeviceName", false);
        put("pressedRateIt", false);
        put("scores", 0);
        flushAt(2);
        return;
    }
    // Records written by older versions lack some keys: give them their defaults.
    putIfAbsent("pressedRateIt", false);
    putIfAbsent("playerId", "");
    putIfAbsent("deviceId", "");
    putIfAbsent("isProperDeviceName", false);
    putIfAbsent("scores", scores);
    flushAt(1);
    readIdentities();
}

// A value of the wrong type keeps the field's current value; the other keys are still read.
void AppData::readIdentities() {
    JsonFields fields(store_->values(), std::string("store ") + kStoreName);
    deviceName = fields.text("deviceName", deviceName);
    playerId = fields.text("playerId", playerId);
    deviceId = fields.text("deviceId", deviceId);
    isProperDeviceName = fields.boolean("isProperDeviceName", false);
    pressedRateIt = fields.boolean("pressedRateIt", false);
    scores = fields.integer("scores", scores);
}

bool AppData::readFlag(const std::string& key) {
    const nlohmann::json* value = store_ ? store_->get(key) : nullptr;
    // A null store, a missing key and a value that is not a boolean all read as false; the type
    // test comes first because get<bool>() throws on other types.
    return value && value->is_boolean() && value->get<bool>();
}

void AppData::write() {
    put("deviceName", deviceName);
    put("scores", scores);
    put("isProperDeviceName", isProperDeviceName);
    put("playerId", playerId);
    put("deviceId", deviceId);
    put("pressedRateIt", pressedRateIt);
    flushAt(3);
}

bool AppData::sndMuted() {
    // This sets the default without asking for a flush; it goes to disk with a later one.
    putIfAbsent("sndMuted", false);
    return readFlag("sndMuted");
}

bool AppData::musMuted() {
    putIfAbsent("musMuted", false);
    return readFlag("musMuted");
}

bool AppData::flushStore() { return store_ && store_->flush(); }

// A run of failures is reported once: only the failure that follows a good flush.
void AppData::flushAt(int site) {
    if (flushStore()) {
        notFlushed = false;
        return;
    }
    // The old flag must be tested before it is set below. Failures at sites 2, 3 and 3 report only
    // site 2; after a good flush the next failure is reported again.
    if (!notFlushed && report_) report_(storeFailureMessage(site));
    notFlushed = true;
}

void AppData::onDeactivate() { retryFlush(); }

void AppData::retryFlush() {
    if (!notFlushed) return;
    if (flushStore()) {
        notFlushed = false;
        return;
    }
    log::line("application record: flush failed again");
    // Unlike flushAt(), each failed retry is reported, even within the same run of failures.
    if (report_) report_(storeFailureMessage(7));
}

} // namespace kv
