#pragma once

#include "platform/services/AdEvents.h"

#include <functional>
#include <optional>
#include <string>

namespace kv {

// The three full-screen ad networks as the game reaches them. Every answer comes later through
// the network's events, never from inside the call that asked.

struct ChartboostEvent {
    enum class Type { Cached, FailedToLoad, Displayed };
    Type type;
    std::string location; // Chartboost's own location name
};

class Chartboost {
public:
    // Chartboost's location names.
    static constexpr const char* kStartup = "Startup";
    static constexpr const char* kLevelComplete = "Level Complete";
    static constexpr const char* kGameOver = "Game Over";
    static constexpr const char* kDefault = "Default";

    virtual ~Chartboost() = default;
    // Opens the session, then loads, asks for and shows an interstitial at a location.
    virtual void start(const std::string& appId, const std::string& appSignature) = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;
    virtual bool hasCachedInterstitial(const std::string& location) const = 0;
    virtual void showInterstitial(const std::string& location) = 0;
    // A Chartboost advertisement is on screen.
    virtual bool isAnyViewVisible() const = 0;

    AdEvents<ChartboostEvent> events;
};

struct RevMobEvent {
    enum class Type {
        SessionStarted,
        SessionNotStarted,
        FullscreenReceived,
        FullscreenNotReceived,
        FullscreenDisplayed,
        FullscreenClicked,
        FullscreenDismissed,
    };
    Type type;
};

class RevMob {
public:
    virtual ~RevMob() = default;
    // Creating the client starts its session.
    virtual void create(const std::string& appId) = 0;
    // Loads a full-screen ad, and shows the one loaded.
    virtual void createFullscreen() = 0;
    virtual void showFullscreen() = 0;

    AdEvents<RevMobEvent> events;
};

struct AdMobEvent {
    enum class Type { FailedToReceive, Received, Presented, Dismissed, LeaveApplication };
    enum class Kind { Interstitial, Banner, Other };
    Type type;
    Kind kind = Kind::Interstitial;
};

class AdMob {
public:
    virtual ~AdMob() = default;
    // False where the network does not exist; then start with the publisher id and place a banner.
    virtual bool supported() const = 0;
    virtual void start(const std::string& publisherId) = 0;
    virtual void registerBanner(const std::string& unitId) = 0;
    // The device's advertising id ("limited" when the user limited ad tracking), or none.
    virtual void requestAdvertisingId(std::function<void(std::optional<std::string>)> done) = 0;
    // True once an interstitial has loaded.
    virtual bool isInterstitialReady() const = 0;
    // False when the load could not even start.
    virtual bool loadInterstitial(const std::string& unitId) = 0;
    // Shows the interstitial that has loaded.
    virtual void showPendingInterstitial() = 0;

    AdEvents<AdMobEvent> events;
};

} // namespace kv
