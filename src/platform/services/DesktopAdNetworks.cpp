#include "platform/services/DesktopAdNetworks.h"

#include "platform/core/Log.h"

namespace kv {

void DesktopChartboost::start(const std::string&, const std::string&) {
    log::line("Chartboost: no Chartboost on this platform; nothing will be cached");
}

void DesktopChartboost::cacheInterstitial(const std::string& location) {
    post_([this, location] { events.emit({ChartboostEvent::Type::FailedToLoad, location}); });
}

void DesktopChartboost::showInterstitial(const std::string& location) {
    log::line("Chartboost: nothing cached for " + location);
}

void DesktopRevMob::create(const std::string&) {
    post_([this] { events.emit({RevMobEvent::Type::SessionNotStarted}); });
}

void DesktopRevMob::createFullscreen() {
    post_([this] { events.emit({RevMobEvent::Type::FullscreenNotReceived}); });
}

bool DesktopAdMob::loadInterstitial(const std::string&) {
    post_([this] { events.emit({AdMobEvent::Type::FailedToReceive, AdMobEvent::Kind::Interstitial}); });
    return true;
}

} // namespace kv
