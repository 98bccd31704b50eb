#pragma once

#include "config/AppData.h"
#include "config/EventSender.h"
#include "platform/store/Store.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kv {

class Logic;

// The application singleton: owns the application record and announces readiness on
// onAdConfEvent once the services have settled.
class Application {
public:
    explicit Application(std::filesystem::path dataDir);

    EventSender onAdConfEvent;

    // Failures that matter for support; the cloud error log replaces the default log line.
    std::function<void(const std::string& message)> reportError;

    void initialize(Logic& logic);
    void onDeactivate();

    Logic* appRoot = nullptr;
    std::unique_ptr<AppData> data;

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Store> store_;
};

} // namespace kv
