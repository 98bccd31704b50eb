/*
 * Builds the two exception types; Error captures its stack during construction, asking to skip one
 * frame.
 */
#include "platform/core/Error.h"

#include <utility>

namespace kv {

Error::Error(const std::string& message, std::string name, int id)
    : std::runtime_error(message), name_(std::move(name)), id_(id), stackTrace_(captureStackTrace(1)) {}

ErrorEvent::ErrorEvent(std::string type, const std::string& text, int id)
    : std::runtime_error(text), type_(std::move(type)), id_(id) {}

} // namespace kv
