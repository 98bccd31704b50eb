#pragma once

#include "config/services/DesktopServices.h"
#include "config/services/KvMobileUtils.h"
#include "game/Application.h"
#include "game/Logic.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"
#include "platform/stage/Stage.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class Root;
class Image;
class HttpClient;
class Settings;

// The application root: starts the services, waits for their first readiness announcement, then
// creates the game controller and installs its hooks. It also shows the load screen until the
// controller's display is ready.
class Main {
public:
    // How long the load screen waits for the services' first readiness announcement.
    static constexpr double kStartWaitMs = 5000;

    // Builds the application and the services' facade over the stage; the controller comes later.
    explicit Main(Stage& stage);
    ~Main();

    // Before the first frame: the services of this machine, with the hosts, ids and keys of the
    // settings file (which also fill the configuration record).
    void configureServices(HttpClient& http, const Settings& settings);
    // Or any other services, with the configuration record to start the facade with.
    void configureServices(ServicePlatform platform, nlohmann::json config);

    // The root's first frame is on screen.
    void firstFrame();
    // The stage changed size: the load screen and the game follow.
    void resizeStage();
    // An error no one caught goes to the application singleton's error log.
    void onUncaughtError(std::exception_ptr error);
    // The game is quitting: every store with unwritten values gets one last try.
    void flushStores();

    // The game controller, null until the services first announce readiness.
    Logic* logic() { return logic_.get(); }
    // The application singleton.
    Application& app() { return app_; }
    // The services facade.
    KvMobileUtils& utils() { return utils_; }
    // The load screen's own display tree, drawn over everything while it exists.
    Root* loadScreen() { return loadRoot_.get(); }

    bool dont_show_rate = false;
    std::string lastLoggedStacktrace;
    // The configuration record the facade starts with.
    nlohmann::json CONFIG;

private:
    void onActivatedEvent();
    void placeLoadScreen();
    void offerRatingAtStart();
    void offerRatingAfterMatch();
    void showRatingPrompt();
    void installSound();

    Stage& stage_;
    Application app_;
    KvMobileUtils utils_;
    std::unique_ptr<DesktopServices> desktop_;
    std::unique_ptr<Logic> logic_;
    std::unique_ptr<Root> loadRoot_;
    Image* loadImage_ = nullptr;
    EventSender::ListenerPtr activated_;
    int startWait_ = 0; // the timer that ends the wait for the announcement
    // Answers of dialogs still on their way when the root goes find nothing to act on.
    Lifetime lifetime_;
    // Declared last, so that the subscriptions end first when this object is destroyed.
    std::vector<Connection> subscriptions_;
};

} // namespace kv
