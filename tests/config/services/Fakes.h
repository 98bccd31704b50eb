#pragma once

#include "platform/services/AdNetworks.h"
#include "platform/services/PushService.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kv::test {

// Scripted ad networks: they record every call, and the test makes them answer by emitting events.
struct FakeChartboost : Chartboost {
    std::vector<std::string> calls;
    std::set<std::string> cached;
    bool viewVisible = false;

    void start(const std::string& id, const std::string& sig) override { calls.push_back("start " + id + " " + sig); }
    // Only notes the request. The location counts as cached once the test inserts it into the set,
    // which lets a test hold a request open or have it fail.
    void cacheInterstitial(const std::string& l) override { calls.push_back("cache " + l); }
    bool hasCachedInterstitial(const std::string& l) const override { return cached.count(l) > 0; }
    void showInterstitial(const std::string& l) override { calls.push_back("show " + l); }
    bool isAnyViewVisible() const override { return viewVisible; }
    // Listeners run inside this call, so their effects can be checked on the next line of the test
    // if they act at once.
    void answer(ChartboostEvent::Type type, const std::string& location) { events.emit({type, location}); }
};

struct FakeRevMob : RevMob {
    std::vector<std::string> calls;
    void create(const std::string& id) override { calls.push_back("create " + id); }
    void createFullscreen() override { calls.push_back("createFullscreen"); }
    void showFullscreen() override { calls.push_back("showFullscreen"); }
    void answer(RevMobEvent::Type type) { events.emit({type}); }
};

struct FakeAdMob : AdMob {
    std::vector<std::string> calls;
    bool isSupported = true;
    bool ready = false;
    std::optional<std::string> advertisingId;

    bool supported() const override { return isSupported; }
    void start(const std::string& id) override { calls.push_back("start " + id); }
    void registerBanner(const std::string& id) override { calls.push_back("banner " + id); }
    // Calls back before returning and leaves no entry in calls. An unset advertisingId passes
    // nullopt, the case of a device without one.
    void requestAdvertisingId(std::function<void(std::optional<std::string>)> done) override { done(advertisingId); }
    bool isInterstitialReady() const override { return ready; }
    // Reports that loading has begun, whatever the id, and leaves ready alone; the test sets ready
    // and emits the event itself.
    bool loadInterstitial(const std::string& id) override {
        calls.push_back("load " + id);
        return true;
    }
    void showPendingInterstitial() override { calls.push_back("showPending"); }
    void answer(AdMobEvent::Type type, AdMobEvent::Kind kind = AdMobEvent::Kind::Interstitial) {
        events.emit({type, kind});
    }
};

struct FakePush : PushService {
    std::vector<std::string> calls;
    void setKey(const std::string& k) override { calls.push_back("key " + k); }
    void setSenderId(const std::string& s) override { calls.push_back("sender " + s); }
    void start() override { calls.push_back("start"); }
    void registerForRemoteNotifications() override { calls.push_back("register"); }
};

} // namespace kv::test
