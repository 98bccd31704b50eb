#pragma once

#include "platform/store/Store.h"

#include <functional>
#include <string>

namespace kv {

// The application record: this installation's cloud identities and the mute flags, mirrored in
// the store "kelvoraultimate" under the same key names.
class AppData {
public:
    static constexpr const char* kStoreName = "kelvoraultimate";
    using ReportError = std::function<void(const std::string& message)>;

    // `store` may be null (it failed to open): the record then lives in memory and every flush fails.
    AppData(Store* store, ReportError report);

    // On the first run stores empty identities and the first-run mark; later runs fill in missing
    // keys and read the identities back.
    void initialize();
    // Copies the identities to the store and flushes (site 3).
    void write();
    // Whether the player muted the effects or the music; false (and stored) until they did.
    bool sndMuted();
    bool musMuted();
    // Going to the background: the moment to retry a failed flush.
    void onDeactivate();
    // After a failed flush, one more try (site 7); nothing when the last flush succeeded.
    void retryFlush();

    std::string deviceName;
    std::string playerId;
    std::string deviceId;
    bool isProperDeviceName = false;
    bool pressedRateIt = false;
    long long scores = 0;
    bool notFlushed = false;

private:
    void put(const std::string& key, nlohmann::json value);
    void putIfAbsent(const std::string& key, nlohmann::json value);
    void readIdentities();
    bool readFlag(const std::string& key);
    bool flushStore();
    void flushAt(int site);

    Store* store_;
    ReportError report_;
};

// The text of a failed-write report for the given site.
std::string storeFailureMessage(int site);

} // namespace kv
