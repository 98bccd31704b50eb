#pragma once

#include "config/FacadeStore.h"
#include "config/services/AdScheduler.h"
#include "config/services/NotificationPlan.h"
#include "config/services/PromoImages.h"
#include "config/services/RemoteConfig.h"
#include "config/services/ServicePlatform.h"
#include "config/services/Timers.h"
#include "platform/core/EventSender.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct HttpResult;
struct Stage;

// The services facade: the configuration record, its own store, the remote configuration with
// its readiness announcement, the ad networks, the promotion images, the notifications, the
// rating service and analytics, and the device facts. One per process, started once by init().
class KvMobileUtils {
public:
    static constexpr double kRefetchMs = 180000;     // fewer ms since the last fetch start: no fetch
    static constexpr double kReturnRuleMs = 10000;   // fewer ms on a return: the facade does nothing
    static constexpr long kConfigIdleTimeoutMs = 3000;
    static constexpr long kConfigDeadlineMs = 20000;
    static constexpr const char* kConfigPath = "/qztgames/Kelvora+/AdsConfig.txt";
    static constexpr int NOT_INVITATION = 900;

    // `readiness` is the application's onAdConfEvent, which announces each settling of the
    // remote configuration.
    KvMobileUtils(EventSender& readiness, Clock& clock);
    KvMobileUtils(const KvMobileUtils&) = delete;
    KvMobileUtils& operator=(const KvMobileUtils&) = delete;

    // Before init(): the outside services to use (none by default).
    void configure(ServicePlatform platform) { platform_ = std::move(platform); }
    // Throws std::invalid_argument "KvMobileUtils.init: Stage can not be null!" without a stage.
    void init(Stage* stage, nlohmann::json config);

    Clock& clock;

    // The advertising id, none while unknown or when tracking is limited.
    std::optional<std::string> getDeviceID() const { return sGAID; }
    // The device's model name, when known.
    std::optional<std::string> getDeviceModel() const;
    // The operating system's name and version, when known.
    std::optional<std::string> getDeviceOS() const;
    // False only when the HTTP client last found no network.
    bool hasInternetConnection() const;
    // With an empty `otherLabel` a one-button confirmation; otherwise `handler` gets the label picked.
    void showAlert(const std::string& message, const std::string& title, const std::string& closeLabel = "OK",
                   const std::string& otherLabel = "",
                   std::function<void(const std::string& label)> handler = nullptr);
    // One line in the game's log.
    void log(const std::string& message) const;

    // A full-screen ad at `location` when the ad strategy allows one; it waits while the remote
    // configuration has not settled.
    void showFullscreenAd(const std::string& location, double timeoutSeconds = 10) {
        ads.showFullscreenAd(location, timeoutSeconds);
    }
    // An analytics event, when the analytics service is open.
    void logEvent(const std::string& name);
    // From the application singleton's initialize(): the push service, when one is configured.
    void setUpPush();
    // Once per displayed frame: the services' timers.
    void advance() { timers.advance(); }

    // Fetches the remote configuration, unless a fetch began less than kRefetchMs ago.
    void fetchRemoteConfig();
    // A text of the configuration record, empty when it has none.
    std::string configText(const char* key) const;
    // True when the configuration record gives a text for `key`.
    bool configured(const char* key) const { return !configText(key).empty(); }

    // The outside services in use.
    ServicePlatform& platform() { return platform_; }
    // The stage given to init(), null before it.
    Stage* stage() { return stage_; }

    // Facade state.
    nlohmann::json config = nlohmann::json::object();
    std::unique_ptr<FacadeStore> store;
    double sLastAdConfigTime = 0;
    bool sAdConfigReady = false;
    std::optional<std::string> sAdWaiting;
    std::optional<std::string> sGAID;
    std::vector<std::string> sPromoGames;

    Timers timers;
    AdScheduler ads;
    PromoImages promo;
    NotificationPlan notifications;

private:
    void openStore();
    void setUpServices();
    void onConfigAnswer(const HttpResult& result);
    void failurePath();
    void apply(const RemoteConfig& remote);
    void showUpdatePrompt(long long version);
    void settle();
    void runWaitingItems();
    void announce();
    void updateFirstLaunch();
    void onDeactivate();
    void onActivate();

    EventSender& readiness_;
    ServicePlatform platform_;
    Stage* stage_ = nullptr;
    Lifetime lifetime_;
    // Declared last, so that the subscriptions end first when this object is destroyed.
    std::vector<Connection> subscriptions_;
};

} // namespace kv
