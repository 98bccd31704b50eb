/*
 * Translates the application record and the device's data into requests to the Parse client, and
 * the answers back into an event, a callback, a stored id or a log line. Handlers that use this
 * object or the caller's callback are wrapped by lifetime_, so a late answer does nothing once the
 * object is gone; those that merely log need no guard. The player id is read when a record is
 * built, so it must be stored before any record that points at the player.
 */
#include "cloud/ParseDB.h"

#include "config/AppData.h"
#include "platform/core/Log.h"
#include "platform/net/FormEncoding.h"

#include <any>
#include <cmath>
#include <utility>

namespace kv {

using nlohmann::json;

namespace {

// An absent value becomes an explicit JSON null, so the field still appears in the record.
json orNull(const std::optional<std::string>& value) { return value ? json(*value) : json(nullptr); }

// Null stands for a successful response with an empty body, as Parse::complete reports it.
std::string failureText(const HttpResult* failure) {
    if (!failure) return "an empty answer";
    return failure->body.empty() ? failure->message : failure->message + ": " + log::excerpt(failure->body);
}

// find() on a JSON value that is not an object returns end(), so looking before the is_object()
// test does no harm.
std::string objectIdOf(const json& record) {
    auto it = record.find("objectId");
    return record.is_object() && it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

} // namespace

// Parse, the application record and the device data are held by reference or pointer and must
// outlive this object; a null `data` is checked for wherever it is used.
ParseDB::ParseDB(Parse& parse, AppData* data, const DeviceInfo& device) : parse_(parse), data_(data), device_(device) {}

json ParseDB::playerPointer() const { return Parse::pointer("Player", data_ ? data_->playerId : ""); }

// Once the request can be made, a missing id, a failed lookup and an empty result all end in an
// event holding no record, so the listener need not tell them apart.
void ParseDB::isDeviceIFAinDB() {
    if (!device_.advertisingId || device_.advertisingId->empty()) {
        // Dispatched within this call: a listener added afterwards would miss it.
        IFAInDBReceivedEvent.dispatch(std::optional<json>());
        return;
    }
    parse_.Get("Device", json::object(), json{{"uniqueId", *device_.advertisingId}},
               lifetime_.guard([this](const json& answer) { announceDevice(answer); }),
               lifetime_.guard([this](const HttpResult* failure) {
                   log::line("cloud: device lookup failed: " + failureText(failure));
                   IFAInDBReceivedEvent.dispatch(std::optional<json>());
               }));
}

// Looks at the first result alone. {"results":[]} and a first record without a usable objectId
// both announce none, which lets the receiver read the id without checking it again.
void ParseDB::announceDevice(const json& answer) {
    std::optional<json> found;
    auto results = answer.find("results");
    // The order matters: front() on an empty array is undefined, so type and emptiness are tested
    // before it.
    if (answer.is_object() && results != answer.end() && results->is_array() && !results->empty() &&
        !objectIdOf(results->front()).empty())
        found = results->front();
    IFAInDBReceivedEvent.dispatch(found);
}

void ParseDB::createNewPlayer(std::function<void(const json* answer)> callback) {
    long long scores = data_ ? data_->scores : 0;
    // Both handlers need the callback but just one of them runs; sharing it avoids moving it into
    // one and leaving the other empty.
    auto shared = std::make_shared<std::function<void(const json*)>>(std::move(callback));
    parse_.Post("Player", json{{"maxDoneLevel", scores}, {"fbId", ""}, {"fbActive", false}, {"diamonds", scores}},
                lifetime_.guard([shared](const json& answer) {
                    // The answer belongs to the caller of this handler, so the pointer is good
                    // only during the callback; whatever is to be kept must be copied.
                    if (*shared) (*shared)(&answer);
                }),
                lifetime_.guard([shared](const HttpResult* failure) {
                    log::line("cloud: player creation failed: " + failureText(failure));
                    if (*shared) (*shared)(nullptr);
                }));
}

// Call it once the player id is stored: playerPointer() is evaluated here, not when the answer
// comes.
void ParseDB::createNewDevice() {
    if (!data_) return;
    data_->isProperDeviceName = true;
    json fields{{"name", orNull(device_.model)},
                {"os", orNull(device_.os)},
                {"playerId", playerPointer()},
                {"uniqueId", orNull(device_.advertisingId)}};
    parse_.Post("Device", fields,
                lifetime_.guard([this](const json& answer) {
                    std::string id = objectIdOf(answer);
                    // An answer without an id leaves the stored deviceId as it was.
                    if (id.empty()) return;
                    data_->deviceId = id;
                    data_->write();
                }),
                lifetime_.guard([](const HttpResult* failure) {
                    log::line("cloud: device creation failed: " + failureText(failure));
                }));
}

// Without a player there is no record to update: the request would only be refused.
void ParseDB::updatePlayer(const json& playerData) {
    if (!data_ || data_->playerId.empty()) {
        log::line("cloud: no player yet, the update " + playerData.dump() + " is not sent");
        return;
    }
    parse_.Put("Player", data_->playerId, playerData,
               [](const json&) { log::line("cloud: player updated"); },
               [](const HttpResult* failure) { log::line("cloud: player update failed: " + failureText(failure)); });
}

// The record's field is an integer: a real would go out as 100000.0 and read back as another
// type. A length no match can reach (not finite, negative, beyond 64 bits) is not sent at all.
void ParseDB::updateBestLength(double length) {
    // Just below 2^63 (about 9.22e18): converting a double outside the range of long long is
    // undefined, so the limit must hold before the cast below.
    constexpr double kLargest = 9.2e18;
    if (!std::isfinite(length) || length < 0 || length >= kLargest) {
        log::line("cloud: the best length " + std::to_string(length) + " is out of range and not sent");
        return;
    }
    // Rounded down, so 1234.9 is sent as 1234.
    updatePlayer(json{{"maxDoneLevel", static_cast<long long>(std::floor(length))}});
}

// Builds the sub-request without sending it. With a base path of "/parse/" and item "x1" the
// result is a PUT to "/parse/classes/LevelData/x1"; without an item it is a POST to
// "/parse/classes/LevelData".
json ParseDB::createBatchRequestForLevelData(const std::optional<std::string>& itemId, int num, long long score) const {
    json body{{"playerId", playerPointer()}, {"num", num}, {"score", score}};
    if (itemId) return {{"method", "PUT"}, {"path", parse_.classPath("LevelData") + "/" + pathSegment(*itemId)}, {"body", body}};
    return {{"method", "POST"}, {"path", parse_.classPath("LevelData")}, {"body", body}};
}

// 120 requests become batches of 50, 50 and 20. An empty list makes no batch, and sendBatch then
// returns at once.
void ParseDB::runBatchRequests(const std::vector<json>& requests) {
    auto chunks = std::make_shared<std::vector<json>>();
    json chunk = json::array();
    for (size_t i = 0; i < requests.size(); ++i) {
        chunk.push_back(requests[i]);
        // A batch is closed when it is full or the input ends. With exactly 50 requests both
        // happen together, so no empty batch follows.
        if (chunk.size() < kBatchSize && i + 1 < requests.size()) continue;
        chunks->push_back(std::move(chunk));
        // The moved-from value must not be relied on, so the next batch starts from a fresh array.
        chunk = json::array();
    }
    sendBatch(std::move(chunks), 0);
}

// Each batch goes when the one before it has been answered, so that the backend sees them in
// order; a failed batch does not hold back the rest.
void ParseDB::sendBatch(std::shared_ptr<std::vector<json>> chunks, size_t index) {
    if (index >= chunks->size()) return;
    // Holding `chunks` here keeps the list alive between answers, and the guard ends the chain if
    // this object is destroyed meanwhile.
    auto next = lifetime_.guard([this, chunks, index] { sendBatch(chunks, index + 1); });
    parse_.Batch((*chunks)[index],
                 [next](const json& answer) {
                     log::line("cloud: batch answered: " + log::excerpt(answer.dump()));
                     next();
                 },
                 [next](const HttpResult* failure) {
                     log::line("cloud: batch failed: " + failureText(failure));
                     next();
                 });
}

std::string ParseDB::getErrorDescription() const {
    std::string description;
    // The separator goes before an item only if something is already there, so leaving out any
    // item never produces a stray "&".
    auto item = [&description](const char* name, const std::string& value) {
        if (!description.empty()) description += '&';
        description += std::string(name) + "=" + value;
    };
    if (data_) item("scores", std::to_string(data_->scores));
    if (device_.model) item("deviceModel", *device_.model);
    if (data_ && !data_->playerId.empty()) item("playerId", data_->playerId);
    return description;
}

// No success callback: the answer is not even decoded, so a backend that answers errors with
// something that is not JSON cannot start a loop of error reports.
void ParseDB::saveErrorData(int version, const std::string& message, int id, const std::optional<std::string>& name,
                            const std::optional<std::string>& stacktrace) {
    json fields{{"version", version}, {"message", message}};
    if (data_ && !data_->playerId.empty()) fields["playerId"] = playerPointer();
    // Unknown values are left out of this record altogether, unlike the nulls in createNewDevice.
    if (id != Error::kNoId) fields["errorId"] = id;
    if (name) fields["name"] = *name;
    if (stacktrace) fields["stacktrace"] = *stacktrace;
    if (std::string description = getErrorDescription(); !description.empty()) fields["description"] = description;
    parse_.Post("Errors", fields, nullptr,
                [](const HttpResult* failure) { log::line("cloud: error record not saved: " + failureText(failure)); });
}

} // namespace kv
