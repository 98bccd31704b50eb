/*
 * Starts the outside services, fetches the remote configuration and tells the application when
 * that fetch has settled. init() opens the store, sets up ad networks and analytics, subscribes to
 * the stage and starts the fetch. The answer goes through onConfigAnswer() or failurePath(), which
 * share sAdConfigReady, sAdWaiting and the store. Both end in an announcement, so the game can go
 * on without a network. configure() has to come before init(), because services, file host and
 * HTTP client are read from platform_ there.
 */
#include "config/services/KvMobileUtils.h"

#include "config/services/GamePlayConfig.h"
#include "platform/core/Log.h"
#include "platform/net/DeviceFacts.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Analytics.h"
#include "platform/services/Dialogs.h"
#include "platform/services/PushService.h"
#include "platform/services/RatingService.h"
#include "platform/services/UrlOpener.h"
#include "platform/stage/Stage.h"

#include <stdexcept>

namespace kv {

namespace {

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

} // namespace

// ads receives a reference to a facade still under construction: promo, notifications and
// platform_ are declared after it and do not exist yet, so its constructor must not use them.
KvMobileUtils::KvMobileUtils(EventSender& readiness, Clock& clockRef)
    : clock(clockRef), timers(clockRef), ads(*this), promo(clockRef), readiness_(readiness) {}

// The order matters: the defaults go in before openStore() reads "gameid", and the store must
// exist before the stage handlers and the fetch, which both use it.
void KvMobileUtils::init(Stage* stage, nlohmann::json configRecord) {
    if (!stage) throw std::invalid_argument("KvMobileUtils.init: Stage can not be null!");
    stage_ = stage;
    // A record that is not a JSON object, such as null or an array, becomes an empty object, since
    // lookups by key below would throw on an array. The defaults then fill it.
    config = configRecord.is_object() ? std::move(configRecord) : nlohmann::json::object();
    fillConfigDefaults(config);
    openStore();
    setUpServices();
    promo.configure(platform_.http, withoutTrailingSlash(platform_.fileHostUrl), stage_->dataDir,
                    platform_.builtInImage);
    // Registered before the fetch: when it fails at once, the root initialises the application
    // singleton from inside it, and the facade's handlers must come before the singleton's.
    subscriptions_.push_back(stage_->deactivate.subscribe([this] { onDeactivate(); }));
    subscriptions_.push_back(stage_->activate.subscribe([this] { onActivate(); }));
    if (stage_->keepAwake) stage_->keepAwake(true);
    fetchRemoteConfig();
}

// The store is opened under the game id, which must be a text here: get<std::string>() throws on
// any other JSON type.
void KvMobileUtils::openStore() {
    store = std::make_unique<FacadeStore>(stage_->dataDir, config["gameid"].get<std::string>());
    updateFirstLaunch();
    if (!store->get("deniedversion")) store->set("deniedversion", 0);
    if (store->notFlushed()) log("facade store: could not be written to disk");
}

// "firstlaunch" is true only until the first time this is asked again.
void KvMobileUtils::updateFirstLaunch() { store->set("firstlaunch", store->get("firstlaunch") == nullptr); }

// A service takes part only when the platform supplies it, and the ad networks and analytics also
// need their ids in the configuration record. A null pointer or an absent id skips that step and
// leaves the others running.
void KvMobileUtils::setUpServices() {
    if (RatingService* rating = platform_.rating)
        rating->setUp({configText("appleid"), "Please rate!",
                       "You seem to enjoy this game! Do you want to review or rate the game?", false});
    if (AdMob* admob = platform_.admob; admob && admob->supported()) {
        if (configured("admobpublisherid")) admob->start(configText("admobpublisherid"));
        if (configured("admobbannerid")) admob->registerBanner(configText("admobbannerid"));
        admob->requestAdvertisingId(lifetime_.guard([this](std::optional<std::string> id) {
            // No answer, an empty one and the text "limited" all end as no id, so getDeviceID()
            // has a single way to say that there is none.
            sGAID = id && *id != "limited" && !id->empty() ? id : std::nullopt;
        }));
        if (configured("admobid")) admob->loadInterstitial(configText("admobid"));
    }
    if (Chartboost* cb = platform_.chartboost; cb && configured("chartboostid")) {
        cb->start(configText("chartboostid"), configText("chartboostsig"));
        cb->cacheInterstitial(Chartboost::kLevelComplete);
    }
    if (RevMob* rm = platform_.revmob; rm && configured("revmobid")) rm->create(configText("revmobid"));
    if (Analytics* analytics = platform_.analytics; analytics && analytics->supported() && configured("flurryid"))
        analytics->startSession(configText("flurryid"));
}

// A value of another type counts as absent: "admobid": 123 gives an empty text, so configured() is
// false and the service is not started with it.
std::string KvMobileUtils::configText(const char* key) const {
    auto it = config.find(key);
    return it != config.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void KvMobileUtils::fetchRemoteConfig() {
    double now = clock.now();
    // With a fetch begun at 1,000,000 ms, a call at 1,100,000 returns here (100,000 < 180,000) and
    // one at 1,180,000 goes on. The time is noted before the outcome is known, so a failed fetch
    // also holds off the next one.
    if (now - sLastAdConfigTime < kRefetchMs) return;
    sLastAdConfigTime = now;
    sAdConfigReady = false;
    // A location left over from before this fetch is dropped, so only an ad asked for from now on
    // is shown when the fetch settles.
    sAdWaiting.reset();
    std::string base = withoutTrailingSlash(platform_.fileHostUrl);
    if (!platform_.http || base.empty()) {
        log("Remote config: no file host is configured");
        // This runs inside the caller, so without a file host the announcement goes out before
        // init() returns.
        return failurePath();
    }
    HttpRequest request;
    request.url = base + kConfigPath;
    request.idleTimeoutMs = kConfigIdleTimeoutMs;
    request.totalTimeoutMs = kConfigDeadlineMs;
    platform_.http->send(std::move(request),
                         lifetime_.guard([this](const HttpResult& result) { onConfigAnswer(result); }));
}

// The values are applied first, because settle() decides on a waiting ad by the strategy they set.
// sAdConfigReady also goes up before settle(), which may ask for that ad again.
void KvMobileUtils::onConfigAnswer(const HttpResult& result) {
    if (!result.ok()) {
        log("Remote config request failed: " + log::excerpt(result.message));
        return failurePath();
    }
    // The file may be large: the log keeps its start and its size.
    log("Remote config: " + log::excerpt(result.body));
    std::string why;
    std::optional<RemoteConfig> remote = readRemoteConfig(result.body, &why);
    if (!remote) {
        log("Error parsing remote config: " + log::excerpt(why));
        return failurePath();
    }
    apply(*remote);
    sAdConfigReady = true;

    long long version = remote->version;
    long long deniedVersion = store->fields().integer("deniedversion", 0);
    // The prompt appears only for a version newer than both this build and the last one declined.
    // With build 5 and remote 7, declining stores 7, and the next answer with 7 goes straight to
    // settle(); a remote 8 asks again.
    if (config["version"].get<long long>() < version && deniedVersion < version)
        showUpdatePrompt(version);
    else
        settle();

    // The announcement does not wait for the update prompt. Without promotion games there is
    // exactly one; with three games of which two get an image there are two.
    if (sPromoGames.empty()) return announce();
    // Each image that becomes available announces; a load that makes none available still lets
    // the game start, with one announcement.
    promo.load(sPromoGames, lifetime_.guard([this] { announce(); }), lifetime_.guard([this](int announced) {
                   if (announced == 0) announce();
               }));
}

// A member that is absent, or not of its form, leaves the current value in place.
void KvMobileUtils::apply(const RemoteConfig& remote) {
    if (remote.fullscreenAds) ads.sFullscreenAdStrategy = *remote.fullscreenAds;
    if (remote.fsAds) ads.sFSAdStrategy = *remote.fsAds;
    if (remote.promoGames) sPromoGames = *remote.promoGames;
}

// settle() is put off until the player declines, so reminders and a waiting ad do not run behind
// the prompt. Choosing the update leaves them undone for this round.
void KvMobileUtils::showUpdatePrompt(long long version) {
    // Checked here because showAlert() returns silently without dialogs and never calls the
    // handler, so settle() would not be reached.
    if (!stage_->dialogs) {
        log("Update available, but there is no way to say so here");
        return settle();
    }
    showAlert("There's an update available for this game. We recommend to update it now!", "Update Available",
              "Later", "Update Now!", lifetime_.guard([this, version](const std::string& label) {
                  // The handler receives the button's text, so this literal has to match the label
                  // passed to showAlert() above.
                  if (label == "Update Now!") {
                      logEvent("updateClicked");
                      if (stage_->urls && configured("googleid"))
                          stage_->urls->open("market://details?id=" + configText("googleid"));
                      else
                          log("Update: no store page is configured");
                      return;
                  }
                  store->set("deniedversion", version);
                  settle();
              }));
}

// Reached after each fetch outcome, directly or through the declined prompt. Scheduling again
// moves the reminders, so they count from this moment.
void KvMobileUtils::settle() {
    notifications.schedule(config, platform_.notifications, clock, [this](const std::string& name) { logEvent(name); });
    runWaitingItems();
}

void KvMobileUtils::runWaitingItems() {
    // With strategy 0 the location is left waiting rather than cleared.
    if (!sAdWaiting || ads.sFullscreenAdStrategy == 0) return;
    std::string location = *sAdWaiting;
    // Cleared before the call, since showFullscreenAd() may put a location back and a later reset
    // would lose it.
    sAdWaiting.reset();
    showFullscreenAd(location);
}

// Whatever an earlier fetch applied stays in force, as nothing is reset here. The ready flag is
// raised all the same, so that a failure counts as settled.
void KvMobileUtils::failurePath() {
    log("Could not load remote config!");
    sAdConfigReady = true;
    settle();
    announce();
}

void KvMobileUtils::announce() { readiness_.dispatch(); }

void KvMobileUtils::onDeactivate() {
    store->onDeactivate();
    if (stage_->keepAwake) stage_->keepAwake(false);
    if (platform_.analytics) platform_.analytics->endSession();
}

void KvMobileUtils::onActivate() {
    if (stage_->keepAwake) stage_->keepAwake(true);
    // Measured from the start of the last fetch, not from the moment the game was left. A return
    // after 5 s stops here; one after 60 s renews the ads below, but fetchRemoteConfig() still
    // declines because of its own 180 s limit.
    if (clock.now() - sLastAdConfigTime < kReturnRuleMs) return;
    updateFirstLaunch();
    AdMob* admob = platform_.admob;
    // Loads an interstitial only when none is ready, so an ad already loaded is not requested
    // twice.
    if (admob && admob->supported() && !admob->isInterstitialReady() && configured("admobid"))
        admob->loadInterstitial(configText("admobid"));
    Chartboost* cb = platform_.chartboost;
    if (cb && configured("chartboostid") && !cb->hasCachedInterstitial(Chartboost::kLevelComplete))
        cb->cacheInterstitial(Chartboost::kLevelComplete);
    fetchRemoteConfig();
}

std::optional<std::string> KvMobileUtils::getDeviceModel() const { return deviceModel(); }

std::optional<std::string> KvMobileUtils::getDeviceOS() const { return deviceOS(); }

bool KvMobileUtils::hasInternetConnection() const { return !platform_.http || platform_.http->reachable(); }

void KvMobileUtils::showAlert(const std::string& message, const std::string& title, const std::string& closeLabel,
                              const std::string& otherLabel, std::function<void(const std::string&)> handler) {
    if (!stage_ || !stage_->dialogs) return;
    // The one-button form passes no handler, so a caller that needs to know when it closes must
    // give a second label.
    if (otherLabel.empty()) {
        stage_->dialogs->show(title, message, {closeLabel}, nullptr);
        return;
    }
    std::vector<std::string> buttons = {closeLabel, otherLabel};
    // The buttons are captured by copy, because the answer may come after this call has returned.
    // Index 0 maps to closeLabel and 1 to otherLabel.
    stage_->dialogs->show(title, message, buttons, [buttons, handler](int index) {
        if (handler) handler(buttons[static_cast<size_t>(index)]);
    });
}

void KvMobileUtils::log(const std::string& message) const { log::line(message); }

void KvMobileUtils::logEvent(const std::string& name) {
    if (platform_.analytics && platform_.analytics->active()) platform_.analytics->logEvent(name);
}

// Key and sender id are set before start(), and registration follows it. Without a sender id the
// push service still starts.
void KvMobileUtils::setUpPush() {
    PushService* push = platform_.push;
    if (!push || !configured("batchid")) return;
    push->setKey(configText("batchid"));
    if (configured("batchsenderid")) push->setSenderId(configText("batchsenderid"));
    push->start();
    push->registerForRemoteNotifications();
}

} // namespace kv
