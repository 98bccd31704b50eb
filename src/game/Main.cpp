/*
 * Starts the game in two stages. At the first frame a load picture goes up and the services facade
 * is initialised; its first announcement, or a timer if none comes, then creates the controller
 * and fills its hooks with calls into the application, the facade and the sound system. The
 * picture stays until the controller reports that its display root exists. After that this code
 * mainly carries events across: rating answers, resizes, uncaught errors and the last store flush.
 */
#include "game/Main.h"

#include "config/Settings.h"
#include "config/services/GamePlayConfig.h"
#include "game/LoadScreen.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Root.h"
#include "platform/services/RatingService.h"
#include "render/art/Assets.h"

#include <algorithm>

namespace kv {

Main::Main(Stage& stage)
    : CONFIG(gamePlayConfig(Settings())), stage_(stage), app_(stage.dataDir, stage.audio), utils_(app_.onAdConfEvent, stage.clock) {
    app_.utils = &utils_;
    subscriptions_.push_back(stage_.resize.subscribe([this] { resizeStage(); }));
    subscriptions_.push_back(stage_.uncaughtError.subscribe([this](std::exception_ptr error) { onUncaughtError(error); }));
}

void Main::configureServices(HttpClient& http, const Settings& settings) {
    // Replaced before the next statement, which hands CONFIG to the desktop services; firstFrame()
    // later passes the same record to init().
    CONFIG = gamePlayConfig(settings);
    desktop_ = std::make_unique<DesktopServices>(stage_, http, settings, CONFIG,
                                                 [](const std::string& file) { return embeddedAsset(file); });
    utils_.configure(desktop_->platform());
}

void Main::configureServices(ServicePlatform platform, nlohmann::json config) {
    CONFIG = std::move(config);
    utils_.configure(std::move(platform));
}

Main::~Main() = default;

void Main::firstFrame() {
    loadRoot_ = std::make_unique<Root>(stage_.stageWidth, stage_.stageHeight);
    auto image = std::make_shared<Image>(drawLoadScreen(stage_.stageWidth, stage_.stageHeight));
    // A plain pointer into the tree owned by loadRoot_, so it has to be nulled wherever that root
    // is dropped.
    loadImage_ = image.get();
    loadRoot_->addChild(image);
    placeLoadScreen();
    // Listening before the facade starts: without a file host its configuration fails, and
    // announces, while init() is still running.
    activated_ = EventSender::listener([this] { onActivatedEvent(); });
    app_.onAdConfEvent.addListener(activated_);
    // This call can run onActivatedEvent() before it returns. logic_ is then already set and no
    // timer is started, since its firing would replace the running controller with a second one.
    utils_.init(&stage_, CONFIG);
    // A file host that answers slowly must not hold the player on the load screen: the game
    // then starts without the remote configuration, which still applies when it comes.
    if (!logic_) startWait_ = utils_.timers.after(kStartWaitMs, [this] {
        log::line("The remote configuration did not settle within " + std::to_string(static_cast<long>(kStartWaitMs)) +
                  " ms: starting without it");
        onActivatedEvent();
    });
}

// Centred on the stage, as large as fits without changing its proportions.
void Main::placeLoadScreen() {
    if (!loadImage_) return;
    double w = loadImage_->texture().width(), h = loadImage_->texture().height();
    // The smaller ratio wins, so neither side overflows. A 640 x 360 picture on an 800 x 600 stage
    // gets min(1.25, 1.67) = 1.25, is drawn 800 x 450, and sits at x = 0, y = 75.
    double scale = std::min(stage_.stageWidth / w, stage_.stageHeight / h);
    loadImage_->scaleX = loadImage_->scaleY = scale;
    loadImage_->x = (stage_.stageWidth - w * scale) / 2;
    loadImage_->y = (stage_.stageHeight - h * scale) / 2;
    loadRoot_->setStageSize(stage_.stageWidth, stage_.stageHeight);
}

void Main::onActivatedEvent() {
    // Reached from the announcement or from the timer. Removing the listener and cancelling the
    // timer first means that neither can build the controller again.
    app_.onAdConfEvent.removeListener(activated_);
    utils_.timers.cancel(startWait_);
    // The flags are ads, Android, Kindle and final build, in that order; Logic derives is_ios from
    // the middle two, here false.
    logic_ = std::make_unique<Logic>(stage_, true, true, false, true);
    app_.version = utils_.config["version"].get<int>();
    app_.initialize(*logic_);
    // After the facade's own handlers, which init() registered.
    subscriptions_.push_back(stage_.deactivate.subscribe([this] { app_.onDeactivate(); }));
    subscriptions_.push_back(stage_.activate.subscribe([this] { app_.onActivate(); }));
    placeLoadScreen();
    logic_->reportError = [this](const std::string& message) { app_.reportError(message); };
    logic_->saveBestScore = [this](double score) { app_.saveBestScore(score); };
    logic_->showFullscreenAd = [this](const std::string& location) { utils_.showFullscreenAd(location); };
    logic_->logEvent = [this](const std::string& name) { utils_.logEvent(name); };
    installSound();
    // The controller calls this before it builds anything on its own root. With the pointer
    // nulled, later calls of placeLoadScreen() return at once.
    logic_->ready = [this] {
        loadRoot_.reset();
        loadImage_ = nullptr;
    };
    offerRatingAtStart();
    logic_->showAd = [this] { offerRatingAfterMatch(); };
}

// The controller's named sounds and its music, through the application's managers.
void Main::installSound() {
    SoundSystem* sound = app_.sound.get();
    // Without a sound system the controller keeps its silent default hooks. The hooks below
    // capture the plain pointer, which app_ owns; app_ is declared before logic_ and so outlives
    // it.
    if (!sound) return;
    logic_->playSound = [sound](const std::string& name) {
        if (name == "Boost")
            sound->snd.playSound(sound->bank.Boost);
        else if (name == "Click")
            sound->snd.playSound(sound->bank.Click);
        else if (name == "Eat")
            sound->snd.playSound(sound->bank.Eat);
    };
    logic_->playEat = [sound] { sound->snd.playSound(sound->bank.Eat); };
    logic_->startMusic = [sound] { sound->mus.playLoop(sound->bank.MenuS()); };
    logic_->stopMusic = [sound] { sound->mus.stop(); };
}

// Offered at every start until the player agrees to rate.
void Main::offerRatingAtStart() {
    RatingService* rating = utils_.platform().rating;
    if (!rating || !rating->supported() || logic_->getSo("dshrb") == "1") return;
    dont_show_rate = false;
    showRatingPrompt();
}

// After a good match, unless the player answered rate or never in this run, or rated this version.
void Main::offerRatingAfterMatch() {
    RatingService* rating = utils_.platform().rating;
    // The score must exceed 1000: exactly 1000 brings no prompt.
    if (logic_->final_score <= 1000 || dont_show_rate || logic_->getSo("dshrb") == "1") return;
    if (!rating || !rating->supported() || rating->ratedThisVersion()) return;
    showRatingPrompt();
}

void Main::showRatingPrompt() {
    RatingService::Texts texts{"Rate Kelvora",
                               "Thank you so much for playing! Would you please rate our game in the Play Store? It "
                               "would mean a lot to us!",
                               "Rate 5*!"};
    // Both callers have already checked that the rating service exists. The answer may come much
    // later, so the callback is tied to lifetime_ and tests logic_ again.
    utils_.platform().rating->prompt(texts, lifetime_.guard([this](RatingService::Answer answer) {
        switch (answer) {
        case RatingService::Answer::Rate:
            dont_show_rate = true;
            if (logic_) logic_->saveSo("dshrb", "1");
            break;
        // Leaves the flag clear, so the next match above the score limit can ask again.
        case RatingService::Answer::Later: dont_show_rate = false; break;
        case RatingService::Answer::Never: dont_show_rate = true; break; // for this run only
        }
    }));
}

void Main::resizeStage() {
    // The controller has its own subscription to the stage's resize, so only the load picture is
    // handled here.
    placeLoadScreen();
}

void Main::flushStores() {
    // Quitting can come before the controller or either of the other stores exists, hence a check
    // for each.
    if (logic_) logic_->flushSo();
    if (app_.data) app_.data->retryFlush();
    if (utils_.store) utils_.store->retryFlush();
}

void Main::onUncaughtError(std::exception_ptr error) { app_.logUncaughtError(error, lastLoggedStacktrace); }

} // namespace kv
