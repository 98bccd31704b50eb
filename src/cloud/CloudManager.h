#pragma once

#include "cloud/DeviceInfo.h"
#include "cloud/ParseDB.h"
#include "platform/core/EventSender.h"
#include "platform/core/Lifetime.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace kv {

class AppData;

// Decides when this installation's identity in the cloud is created, found again after a
// reinstall, or only counted: no player, looking up the device, creating the player, player
// known, player and device known. A failure leaves "no player" or "player known", and the next
// sync picks up from there.
class CloudManager {
public:
    // Time away after which a return to the front counts a new session.
    static constexpr double kReturnSyncMs = 5 * 60000.0;

    // Makes the listeners for the backend's answers; destroyed, it takes them off the sender.
    CloudManager(ParseDB& db, AppData& data, const DeviceInfo& device);
    ~CloudManager();

    // Announced (with nothing) once a new player exists and the application is in front.
    EventSender newPlayerCreatedEvent;

    // One step towards a known player and device; with `shouldLogUserSession`, the session is
    // counted once the player is known.
    void sync(bool shouldLogUserSession);
    // Whether this installation has a player in the cloud.
    bool isCloudCreated() const;
    // Counts one more session on the player record.
    void logSession();

    // The application went to the background / came back, at wall-clock time `now` (ms).
    void onDeactivate(double now);
    // Back after kReturnSyncMs or more away, the records are synchronised again.
    void onActivate(double now);

    std::optional<double> deactivateTimeStamp;

private:
    void progressSync();
    void onIFAInDBReceived(const std::optional<nlohmann::json>& device);
    void onPlayerCreated(const nlohmann::json* answer);
    void onNewPlayerCreated();

    ParseDB& db_;
    AppData& data_;
    const DeviceInfo& device_;
    bool _shouldLogUserSession = false;
    bool inFront_ = true;
    bool announceInFront_ = false;
    EventSender::ListenerPtr ifaListener_;
    EventSender::ListenerPtr newPlayerListener_;
    Lifetime lifetime_;
};

} // namespace kv
