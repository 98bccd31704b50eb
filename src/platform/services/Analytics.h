#pragma once

#include <string>

namespace kv {

// The analytics service: a session opened with the application's key, and named events.
class Analytics {
public:
    virtual ~Analytics() = default;
    // False where no analytics exist; a session starts with the account's key.
    virtual bool supported() const = 0;
    virtual void startSession(const std::string& apiKey) = 0;
    // The application went to the background; the next event opens a new session.
    virtual void endSession() = 0;
    // True once a session was started: events are recorded from then on.
    virtual bool active() const = 0;
    // Records one named event of the session.
    virtual void logEvent(const std::string& name) = 0;
};

} // namespace kv
