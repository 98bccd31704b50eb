#pragma once

#include "platform/core/Clock.h"
#include "platform/services/Analytics.h"

#include <filesystem>

namespace kv {

// Analytics kept on this machine: one JSON object a line in `file` ({"time": ms, "event": name},
// and {"time": ms, "session": "start" | "end"}), appended as they happen. The key is never
// written: it is the account's, not the player's.
class FileAnalytics : public Analytics {
public:
    // Lines go to `file`, stamped by `clock`; Analytics' calls follow.
    FileAnalytics(std::filesystem::path file, Clock& clock) : file_(std::move(file)), clock_(clock) {}

    // Analytics' calls: a session's start and end and each event are one line each.
    bool supported() const override { return true; }
    void startSession(const std::string& apiKey) override;
    void endSession() override;
    bool active() const override { return started_; }
    void logEvent(const std::string& name) override;

private:
    void append(const char* key, const std::string& value);

    std::filesystem::path file_;
    Clock& clock_;
    bool started_ = false;
    bool open_ = false;
};

} // namespace kv
