/*
 * Passes a caught exception to the installed handler or, when there is none, writes its text to
 * the log.
 */
#include "platform/app/ErrorGuard.h"

#include "platform/core/Log.h"

#include <utility>

namespace kv {

std::string describeException(std::exception_ptr error) {
    if (!error) return "no exception";
    try {
        // An exception_ptr cannot be inspected directly, so rethrowing lets the catch clauses pick
        // the text by type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

void logException(std::exception_ptr error) noexcept {
    try {
        log::line("uncaught exception: " + describeException(error));
    } catch (...) {
        // Nothing is left to report to when even logging fails.
    }
}

void deliverException(const std::function<void(std::exception_ptr)>& handler, std::exception_ptr error) noexcept {
    if (!handler) {
        logException(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        // Building or logging this text can itself throw, and leaving a noexcept function that way
        // would terminate the process.
        try {
            log::line("the error handler threw: " + describeException(std::current_exception()) +
                      " (while handling: " + describeException(error) + ")");
        } catch (...) {
        }
    }
}

void ErrorGuard::setHandler(Handler handler) { handler_ = std::move(handler); }

} // namespace kv
