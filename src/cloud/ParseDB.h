#pragma once

#include "cloud/DeviceInfo.h"
#include "cloud/Parse.h"
#include "platform/core/Error.h"
#include "platform/core/EventSender.h"
#include "platform/core/Lifetime.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class AppData;

// The record classes this game keeps in the cloud and their fields: Player, Device, LevelData
// and Errors. Nothing the game shows waits for it; outcomes other than the device lookup and the
// player creation only reach the log.
class ParseDB {
public:
    static constexpr size_t kBatchSize = 50;

    // `data` may be null while the application record does not exist yet.
    ParseDB(Parse& parse, AppData* data, const DeviceInfo& device);

    // Announces the Device record found for this device's advertising id
    // (std::optional<nlohmann::json>), or none.
    EventSender IFAInDBReceivedEvent;

    // Looks up the Device record of this advertising id; the answer comes on IFAInDBReceivedEvent.
    void isDeviceIFAinDB();
    // `callback` gets the answer, or null when the player could not be created.
    void createNewPlayer(std::function<void(const nlohmann::json* answer)> callback);
    // A Device record for this device and player; its id goes into the application record.
    void createNewDevice();
    // Sends `playerData` to the player record; nothing while there is no player.
    void updatePlayer(const nlohmann::json& playerData);
    // A new best length, sent as the whole number the player saw.
    void updateBestLength(double length);
    // A LevelData sub-request: a new record without `itemId`, an update of that record with one.
    nlohmann::json createBatchRequestForLevelData(const std::optional<std::string>& itemId, int num,
                                                  long long score) const;
    // Consecutive batches of at most kBatchSize sub-requests, in order, one after the other.
    void runBatchRequests(const std::vector<nlohmann::json>& requests);
    // One ErrorData record of a failure, with the player's pointer once there is a player; no answer is read.
    void saveErrorData(int version, const std::string& message, int id = Error::kNoId,
                       const std::optional<std::string>& name = std::nullopt,
                       const std::optional<std::string>& stacktrace = std::nullopt);
    // "scores=..&deviceModel=..&playerId=..", leaving out what is not known.
    std::string getErrorDescription() const;

    // The REST client the records go through.
    Parse& parse() { return parse_; }

private:
    nlohmann::json playerPointer() const;
    void announceDevice(const nlohmann::json& answer);
    void sendBatch(std::shared_ptr<std::vector<nlohmann::json>> chunks, size_t index);

    Parse& parse_;
    AppData* data_;
    const DeviceInfo& device_;
    Lifetime lifetime_;
};

} // namespace kv
