#include "game/Main.h"

#include "game/LoadScreen.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Root.h"

#include <algorithm>

namespace kv {

Main::Main(Stage& stage) : stage_(stage), app_(stage.dataDir, stage.audio) {
    stage_.resize.subscribe([this] { resizeStage(); });
    stage_.uncaughtError.subscribe([this](std::exception_ptr error) { onUncaughtError(error); });
    stage_.deactivate.subscribe([this] { app_.onDeactivate(); });
    stage_.activate.subscribe([this] { app_.onActivate(); });
}

Main::~Main() = default;

void Main::firstFrame() {
    loadRoot_ = std::make_unique<Root>(stage_.stageWidth, stage_.stageHeight);
    auto image = std::make_shared<Image>(drawLoadScreen());
    loadImage_ = image.get();
    loadRoot_->addChild(image);
    placeLoadScreen();
    activated_ = EventSender::listener([this] { onActivatedEvent(); });
    app_.onAdConfEvent.addListener(activated_);
    // Until the services announce themselves, the root is its own announcer.
    app_.onAdConfEvent.dispatch();
}

// Centred on the stage, as large as fits without changing its proportions.
void Main::placeLoadScreen() {
    if (!loadImage_) return;
    double w = loadImage_->texture().width(), h = loadImage_->texture().height();
    double scale = std::min(stage_.stageWidth / w, stage_.stageHeight / h);
    loadImage_->scaleX = loadImage_->scaleY = scale;
    loadImage_->x = (stage_.stageWidth - w * scale) / 2;
    loadImage_->y = (stage_.stageHeight - h * scale) / 2;
    loadRoot_->setStageSize(stage_.stageWidth, stage_.stageHeight);
}

void Main::onActivatedEvent() {
    app_.onAdConfEvent.removeListener(activated_);
    logic_ = std::make_unique<Logic>(stage_, true, true, false, true);
    app_.initialize(*logic_);
    placeLoadScreen();
    logic_->reportError = [this](const std::string& message) { app_.reportError(message); };
    logic_->saveBestScore = [this](double score) { app_.saveBestScore(score); };
    installSound();
    logic_->ready = [this] {
        loadRoot_.reset();
        loadImage_ = nullptr;
    };
    logic_->showAd = [this] {
        if (logic_->final_score > 1000 && !dont_show_rate && logic_->getSo("dshrb") != "1") offerRating();
    };
}

// The controller's named sounds and its music, through the application's managers.
void Main::installSound() {
    SoundSystem* sound = app_.sound.get();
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
    logic_->startMusic = [sound] { sound->mus.playLoop(sound->bank.MenuS); };
    logic_->stopMusic = [sound] { sound->mus.stop(); };
}

// The rating service arrives with the notifications; until then there is nothing to offer.
void Main::offerRating() {}

void Main::resizeStage() {
    placeLoadScreen();
    if (!logic_) return;
    logic_->gpu->setViewport(stage_.stageWidth, stage_.stageHeight);
    logic_->gpu->root().setStageSize(stage_.stageWidth, stage_.stageHeight);
}

void Main::onUncaughtError(std::exception_ptr error) { app_.logUncaughtError(error, lastLoggedStacktrace); }

} // namespace kv
