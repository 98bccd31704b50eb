#pragma once

#include <stdexcept>
#include <string>

namespace kv {

// An error of the game's own. It records the call stack of the place that threw it, so that the
// cloud error log can tell one fault from another and log a fault that repeats only once.
class Error : public std::runtime_error {
public:
    // The error number that means "none".
    static constexpr int kNoId = 2147483647;

    // Records the call stack of the throwing place along with the message, name and number.
    explicit Error(const std::string& message, std::string name = "Error", int id = kNoId);

    // The name, number and call stack given when it was made.
    const std::string& name() const { return name_; }
    int errorID() const { return id_; }
    const std::string& stackTrace() const { return stackTrace_; }

private:
    std::string name_;
    int id_;
    std::string stackTrace_;
};

// An asynchronous failure that nobody handled (a failed load, a refused connection): it has a
// type and a number instead of a call stack.
class ErrorEvent : public std::runtime_error {
public:
    // A failure of kind `type` with its message and number.
    ErrorEvent(std::string type, const std::string& text, int id = Error::kNoId);

    // The kind and number given when it was made.
    const std::string& type() const { return type_; }
    int errorID() const { return id_; }

private:
    std::string type_;
    int id_;
};

// The caller's call stack, one frame a line, innermost first, leaving out `skip` frames above the
// caller. Frames are given as module(symbol+offset) so that one site reads the same in every run.
std::string captureStackTrace(int skip = 0);

} // namespace kv
