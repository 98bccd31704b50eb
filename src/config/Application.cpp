#include "config/Application.h"

#include "platform/core/Log.h"

namespace kv {

Application::Application(std::filesystem::path dataDir)
    : reportError([](const std::string& message) { log::line(message); }), dataDir_(std::move(dataDir)) {}

void Application::initialize(Logic& logic) {
    appRoot = &logic;
    store_ = Store::open(dataDir_, AppData::kStoreName);
    data = std::make_unique<AppData>(store_.get(), [this](const std::string& message) { reportError(message); });
    data->initialize();
}

void Application::onDeactivate() {
    if (data) data->onDeactivate();
}

} // namespace kv
