/*
 * Decides whether a full-screen ad may be shown, then tries networks one after another until one
 * serves it or the time-out fires. showFullscreenAd() applies the checks, picks an order, starts
 * the timer and calls walk(), which hands the request to one network method; that method calls
 * walk() again when its network fails. The event handlers share the timer and sFSStopDisplay, and
 * they capture this scheduler, so it must outlive their subscriptions.
 */
#include "config/services/AdScheduler.h"

#include "config/services/KvMobileUtils.h"
#include "platform/core/RandomUtil.h"
#include "platform/services/AdNetworks.h"
#include "platform/core/Json.h"
#include "platform/stage/Stage.h"

#include <cmath>
#include <limits>

namespace kv {

namespace {

// Marks "no time stored". JSON has no NaN, so no stored number can be mistaken for it; it must be
// tested with isnan because NaN equals nothing, itself included.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

bool flag(const nlohmann::json& strategy, const char* key) {
    auto it = strategy.find(key);
    return it != strategy.end() && it->is_boolean() && it->get<bool>();
}

std::vector<std::string> codesOf(const nlohmann::json& order) {
    std::vector<std::string> codes;
    if (!order.is_array()) return codes;
    // A code that is not text becomes an empty one, which walk() skips as unknown, where a plain
    // get would throw.
    for (const auto& code : order) codes.push_back(code.is_string() ? code.get<std::string>() : std::string());
    return codes;
}

} // namespace

// Orders are built explicitly: a braced pair of texts would become an object.
nlohmann::json AdScheduler::defaultStrategy() {
    // "networks" is a list of alternative orders, not of codes: {"cb", "rm"} becomes [["cb",
    // "rm"]], so the random pick has a single order to choose from.
    auto orders = [](std::initializer_list<const char*> codes) {
        nlohmann::json order = nlohmann::json::array();
        for (const char* code : codes) order.push_back(code);
        return nlohmann::json::array({order});
    };
    nlohmann::json table = nlohmann::json::object();
    table["activate"] = {{"networks", orders({"cb"})}, {"interval", 300}, {"notonfirst", true}};
    table["interlevel"] = {{"networks", orders({"cb", "rm"})}, {"interval", 180}};
    table["gameover"] = {{"networks", orders({"cb", "rm"})}, {"interval", 180}};
    return table;
}

std::string AdScheduler::chartboostLocation(const std::string& location) {
    if (location == "activate") return Chartboost::kStartup;
    if (location == "interlevel") return Chartboost::kLevelComplete;
    if (location == "gameover") return Chartboost::kGameOver;
    return Chartboost::kDefault;
}

// Strict: a request exactly `interval` seconds after the last advertisement is too early.
// The interval comes from the remote configuration and the time from a file: either may be of the
// wrong type, and a wrong one is logged once and read as none.
bool AdScheduler::intervalPassed(const nlohmann::json& strategy) const {
    if (!facade_.store) return true;
    double last = facade_.store->fields().number("lastFullscreenAdTime", kNone);
    if (std::isnan(last)) return true;
    double seconds = JsonFields(strategy, "remote config fsAds").number("interval", 0, 0);
    // The clock counts milliseconds and the interval seconds. With an interval of 180 and a last
    // ad at 1000000, a request at 1180000 is refused and one at 1180001 passes.
    return facade_.clock.now() - last > seconds * 1000;
}

void AdScheduler::showFullscreenAd(const std::string& location, double timeoutSeconds) {
    facade_.log("showFullscreenAd " + location);
    if (sFullscreenAdStrategy == 0) return;
    // Only the latest location is kept: a second request made before the configuration is ready
    // replaces the first.
    if (!facade_.sAdConfigReady) {
        facade_.sAdWaiting = location;
        return;
    }
    if (!facade_.hasInternetConnection()) return;
    auto entry = sFSAdStrategy.find(location);
    if (entry == sFSAdStrategy.end() || !entry->is_object()) return;
    const nlohmann::json& strategy = *entry;
    if (!intervalPassed(strategy)) return;
    // A missing or badly typed "strategy" reads as 1, so only an explicit 0 switches a location
    // off.
    if (JsonFields(strategy, "remote config fsAds").number("strategy", 1) == 0) return;
    // This comes after the interval check, so a request that was refused as too early does not
    // restart the interval.
    if (flag(strategy, "notonfirst") && facade_.store) {
        const nlohmann::json* first = facade_.store->get("firstlaunch");
        if (first && first->is_boolean() && first->get<bool>()) {
            // The first eligible request of a fresh installation only starts the interval clock.
            markShown();
            return;
        }
    }
    auto networks = strategy.find("networks");
    if (networks == strategy.end() || !networks->is_array() || networks->empty()) return;
    Stage* stage = facade_.stage();
    long long count = static_cast<long long>(networks->size());
    // Without a stage there is no random source, and the first order is taken.
    long long pick = stage ? RandomUtil(stage->random).generateRandom(0, count) : 0;
    auto w = std::make_shared<Walk>(Walk{codesOf((*networks)[static_cast<size_t>(pick)]), location});

    sFSStopDisplay = false;
    // Only one time-out may run: one left from an earlier request would set sFSStopDisplay in the
    // middle of this one.
    facade_.timers.cancel(sFSTimout);
    sFSTimout = facade_.timers.after(timeoutSeconds * 1000, [this] {
        sFSTimout = 0;
        facade_.log("FS ad timout called");
        sFSStopDisplay = true;
        facade_.logEvent("fsAdTimeout");
    });
    // The timer has to be running before the walk starts. An order that ends at once calls
    // stopTimer(), and a timer started after that would log a time-out for a finished request.
    walk(w);
}

void AdScheduler::stopTimer() {
    facade_.timers.cancel(sFSTimout);
    sFSTimout = 0;
}

// One time serves all locations: an ad at "gameover" also makes "interlevel" wait out its own
// interval.
void AdScheduler::markShown() {
    if (facade_.store) facade_.store->set("lastFullscreenAdTime", facade_.clock.now());
}

void AdScheduler::walk(const WalkPtr& w) {
    Chartboost* cb = facade_.platform().chartboost;
    // Ends the request when the order is used up or a Chartboost view is already on screen;
    // stopping the timer prevents a time-out event.
    if (w->codes.empty() || (cb && cb->isAnyViewVisible())) {
        stopTimer();
        return;
    }
    std::string code = w->codes.front();
    // The code is removed from the shared Walk before its network is tried, so a handler that
    // calls walk() later goes on with the next one: ["cb", "rm"] tries cb, then rm, then ends.
    w->codes.erase(w->codes.begin());
    if (code == "cb")
        chartboost(w);
    else if (code == "rm")
        revmob(w);
    else if (code == "am")
        admob(w);
    else if (code != "al")
        walk(w); // an unknown code is skipped; "al" serves nothing and leaves it to the time-out
}

void AdScheduler::listenForChartboostDisplay() {
    Chartboost* cb = facade_.platform().chartboost;
    // The handler needs its own id to unsubscribe, but listen() returns it only after the handler
    // is built. The shared int is filled in afterwards and read when an event arrives.
    auto id = std::make_shared<int>(0);
    *id = cb->events.listen([this, cb, id](const ChartboostEvent& e) {
        if (e.type != ChartboostEvent::Type::Displayed) return;
        cb->events.unlisten(*id);
        stopTimer();
    });
}

void AdScheduler::chartboost(const WalkPtr& w) {
    Chartboost* cb = facade_.platform().chartboost;
    if (!cb || !facade_.configured("chartboostid")) return walk(w);
    std::string where = chartboostLocation(w->location);
    if (cb->hasCachedInterstitial(where)) {
        markShown();
        // Listening starts before the ad is shown, so a Displayed event raised during the call
        // still stops the timer.
        listenForChartboostDisplay();
        cb->showInterstitial(where);
        return;
    }
    auto id = std::make_shared<int>(0);
    *id = cb->events.listen([this, cb, id, where, w](const ChartboostEvent& e) {
        if (e.type == ChartboostEvent::Type::FailedToLoad) {
            // A failure for another location is not ours; keep listening.
            if (e.location != where) return;
            cb->events.unlisten(*id);
            if (!cb->isAnyViewVisible()) walk(w);
        } else if (e.type == ChartboostEvent::Type::Cached) {
            cb->events.unlisten(*id);
            if (sFSStopDisplay) return; // the time-out came first: too late to show it
            listenForChartboostDisplay();
            cb->showInterstitial(where);
            markShown();
        }
    });
    // The request comes after listen(), so an answer given during the call is not missed.
    cb->cacheInterstitial(where);
}

void AdScheduler::revmob(const WalkPtr& w) {
    RevMob* rm = facade_.platform().revmob;
    if (!rm) return walk(w);
    auto id = std::make_shared<int>(0);
    *id = rm->events.listen([this, rm, id, w](const RevMobEvent& e) {
        rm->events.unlisten(*id); // the first event of any kind ends the listening
        switch (e.type) {
        case RevMobEvent::Type::FullscreenNotReceived:
            facade_.log("Revmob ad not found");
            walk(w);
            break;
        case RevMobEvent::Type::FullscreenReceived:
            facade_.log("Revmob ad found");
            stopTimer();
            markShown();
            break;
        case RevMobEvent::Type::FullscreenDismissed: facade_.log("Revmob ad closed"); break;
        default: break; // the time-out ends the request
        }
    });
    rm->createFullscreen();
    // The ad is requested and shown without waiting for an event; the handler above only follows
    // the outcome, moving on to the next network if none was received.
    rm->showFullscreen();
}

void AdScheduler::admob(const WalkPtr& w) {
    AdMob* am = facade_.platform().admob;
    if (!am || !am->supported()) return; // the time-out ends the request
    if (!facade_.configured("admobid")) return walk(w);
    using Type = AdMobEvent::Type;
    // Which of the four events are still listened for.
    struct Listening {
        // The flags go off in groups as the ad advances. For a loaded ad, Received clears failed
        // and received, Presented clears presented, and Dismissed clears the last one, at which
        // point stopIfDone() unsubscribes. A failure clears all four at once.
        bool failed = true, received = true, presented = true, dismissed = true;
        int id = 0;
    };
    auto l = std::make_shared<Listening>();
    auto stopIfDone = [am, l] {
        if (!l->failed && !l->received && !l->presented && !l->dismissed) am->events.unlisten(l->id);
    };
    std::string unit = facade_.configText("admobid");
    l->id = am->events.listen([this, am, l, w, stopIfDone, unit](const AdMobEvent& e) {
        if (e.kind != AdMobEvent::Kind::Interstitial) return;
        if (e.type == Type::FailedToReceive && l->failed) {
            l->failed = l->received = l->presented = l->dismissed = false;
            stopIfDone();
            walk(w);
        } else if (e.type == Type::Received && l->received) {
            l->failed = l->received = false;
            // The time-out came first, so the ad is not shown and the last two flags are cleared
            // to end the listening.
            if (sFSStopDisplay) {
                l->presented = l->dismissed = false;
                stopIfDone();
                return;
            }
            am->showPendingInterstitial();
        } else if (e.type == Type::Presented && l->presented) {
            l->failed = l->received = l->presented = false;
            stopIfDone();
            stopTimer();
            markShown();
        } else if (e.type == Type::Dismissed && l->dismissed) {
            l->dismissed = false;
            stopIfDone();
            // Loads an ad ahead for a later request. Presented has normally cleared the received
            // flag by now, so this request does not show the new ad when it arrives.
            am->loadInterstitial(unit);
        }
    });
    // An ad that is already loaded skips the Received step; Presented then clears the failed and
    // received flags as well.
    if (am->isInterstitialReady())
        am->showPendingInterstitial();
    else
        am->loadInterstitial(unit); // a load that cannot start is left to the time-out
}

} // namespace kv
