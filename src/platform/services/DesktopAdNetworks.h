#pragma once

#include "platform/services/AdNetworks.h"

#include <functional>
#include <optional>
#include <string>

namespace kv {

// No ad network exists on the desktop. These adapters say so the way the networks themselves
// would when they have nothing to show: nothing is ever cached, every load fails (later, through
// the events), so a request walks to its end and the game goes on.

using PostTask = std::function<void(std::function<void()>)>;

class DesktopChartboost : public Chartboost {
public:
    // Its failures arrive through `post`, as a network's answers would; Chartboost's calls follow.
    explicit DesktopChartboost(PostTask post) : post_(std::move(post)) {}
    void start(const std::string& appId, const std::string& appSignature) override;
    void cacheInterstitial(const std::string& location) override;
    bool hasCachedInterstitial(const std::string&) const override { return false; }
    void showInterstitial(const std::string& location) override;
    bool isAnyViewVisible() const override { return false; }

private:
    PostTask post_;
};

class DesktopRevMob : public RevMob {
public:
    // Its failures arrive through `post`; RevMob's calls follow.
    explicit DesktopRevMob(PostTask post) : post_(std::move(post)) {}
    void create(const std::string& appId) override;
    void createFullscreen() override;
    void showFullscreen() override {}

private:
    PostTask post_;
};

class DesktopAdMob : public AdMob {
public:
    // `advertisingId`: what the device reports as its advertising id (a setting on the desktop).
    DesktopAdMob(PostTask post, std::optional<std::string> advertisingId)
        : post_(std::move(post)), advertisingId_(std::move(advertisingId)) {}
    // AdMob's calls: the session and the banner do nothing, no interstitial is ever ready.
    bool supported() const override { return true; }
    void start(const std::string&) override {}
    void registerBanner(const std::string&) override {}
    // The id is a fact of the device, known at once.
    void requestAdvertisingId(std::function<void(std::optional<std::string>)> done) override { done(advertisingId_); }
    bool isInterstitialReady() const override { return false; }
    bool loadInterstitial(const std::string& unitId) override;
    void showPendingInterstitial() override {}

private:
    PostTask post_;
    std::optional<std::string> advertisingId_;
};

} // namespace kv
