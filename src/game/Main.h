#pragma once

#include "config/Application.h"
#include "game/Logic.h"
#include "platform/stage/Stage.h"

#include <exception>
#include <memory>
#include <string>

namespace kv {

class Root;
class Image;

// The application root: starts the services, waits for their first readiness announcement, then
// creates the game controller and installs its hooks. It also shows the load screen until the
// controller's display is ready.
class Main {
public:
    explicit Main(Stage& stage);
    ~Main();

    // The root's first frame is on screen.
    void firstFrame();
    void resizeStage();
    void onUncaughtError(std::exception_ptr error);

    Logic* logic() { return logic_.get(); }
    Application& app() { return app_; }
    // The load screen's own display tree, drawn over everything while it exists.
    Root* loadScreen() { return loadRoot_.get(); }

    bool dont_show_rate = false;
    std::string lastLoggedStacktrace;

private:
    void onActivatedEvent();
    void placeLoadScreen();
    void offerRating();
    void installSound();

    Stage& stage_;
    Application app_;
    std::unique_ptr<Logic> logic_;
    std::unique_ptr<Root> loadRoot_;
    Image* loadImage_ = nullptr;
    EventSender::ListenerPtr activated_;
};

} // namespace kv
