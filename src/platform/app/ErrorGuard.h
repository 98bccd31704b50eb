#pragma once

#include <exception>
#include <functional>
#include <string>

namespace kv {

// what() of a std::exception, or a plain word for anything else that was thrown.
std::string describeException(std::exception_ptr error);
// The default handling of an uncaught exception: one line in the device log.
void logException(std::exception_ptr error) noexcept;
// Hands the exception to `handler` (the log when empty); a throwing handler is logged instead.
void deliverException(const std::function<void(std::exception_ptr)>& handler, std::exception_ptr error) noexcept;

// Runs callbacks so that no exception escapes into the main loop. Caught exceptions go to one
// replaceable handler; a handler that throws itself is logged and ignored.
class ErrorGuard {
public:
    using Handler = std::function<void(std::exception_ptr)>;

    // An empty handler restores the default (logException).
    void setHandler(Handler handler);
    // Hands an exception caught elsewhere to the handler.
    void report(std::exception_ptr error) noexcept { deliverException(handler_, error); }

    // Calls `callback`; whatever it throws goes to the handler.
    template <class F>
    void run(F&& callback) noexcept {
        try {
            callback();
        } catch (...) {
            report(std::current_exception());
        }
    }

private:
    Handler handler_;
};

} // namespace kv
