#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kv {

class KvMobileUtils;

// Full-screen advertisements by location: whether one may be shown now (the switch, the interval
// since the last one, the first-run rule), a random order of networks, and the walk along that
// order under a time-out.
class AdScheduler {
public:
    // Reads the ad configuration and the clock, and reaches the networks, through the facade.
    explicit AdScheduler(KvMobileUtils& facade) : facade_(facade) {}

    // A full-screen ad at `location` if the strategy and the interval allow one; waits for the configuration.
    void showFullscreenAd(const std::string& location, double timeoutSeconds = 10);
    // Chartboost's location for one of ours.
    static std::string chartboostLocation(const std::string& location);
    // The strategy used until the remote configuration gives one.
    static nlohmann::json defaultStrategy();

    // 1: full-screen advertisements are shown; 0: never.
    int sFullscreenAdStrategy = 1;
    nlohmann::json sFSAdStrategy = defaultStrategy();
    int sFSTimout = 0; // the running time-out's timer, 0 for none
    bool sFSStopDisplay = false;

private:
    struct Walk {
        std::vector<std::string> codes;
        std::string location;
    };
    using WalkPtr = std::shared_ptr<Walk>;

    void walk(const WalkPtr& w);
    void chartboost(const WalkPtr& w);
    void revmob(const WalkPtr& w);
    void admob(const WalkPtr& w);
    void listenForChartboostDisplay();
    void stopTimer();
    void markShown();
    bool intervalPassed(const nlohmann::json& strategy) const;

    KvMobileUtils& facade_;
};

} // namespace kv
