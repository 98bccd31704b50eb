#include "platform/services/FileAnalytics.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace kv {

void FileAnalytics::startSession(const std::string& apiKey) {
    if (apiKey.empty()) return;
    started_ = true;
    open_ = true;
    append("session", "start");
}

void FileAnalytics::endSession() {
    if (!open_) return;
    open_ = false;
    append("session", "end");
}

void FileAnalytics::logEvent(const std::string& name) {
    if (!started_) return;
    if (!open_) {
        open_ = true;
        append("session", "start");
    }
    append("event", name);
}

void FileAnalytics::append(const char* key, const std::string& value) {
    nlohmann::json line = {{"time", clock_.now()}, {key, value}};
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    if (!out) log::line("analytics: cannot append to " + file_.string());
}

} // namespace kv
