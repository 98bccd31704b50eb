#pragma once

#include "platform/app/TaskQueue.h"
#include "platform/net/HttpClient.h"

#include <chrono>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace kv::test {

// The main loop of a test: an HTTP client whose completions go through a task queue, and the
// errors that escaped the tasks, as the application's uncaught-error handler would get them.
struct CloudLoop {
    TaskQueue queue;
    HttpClient http{HttpOptions{}, [this](std::function<void()> task) { queue.post(std::move(task)); }};
    std::vector<std::exception_ptr> uncaught;
    std::function<void(std::exception_ptr)> onUncaught;

    void turn() {
        http.poll();
        queue.runPending([this](std::exception_ptr error) {
            uncaught.push_back(error);
            if (onUncaught) onUncaught(error);
        });
    }

    // Turns until nothing is in flight or queued (a chain of requests included), or the time is up.
    bool drain(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        auto until = std::chrono::steady_clock::now() + limit;
        int quiet = 0;
        while (std::chrono::steady_clock::now() < until) {
            turn();
            quiet = http.pending() == 0 && queue.empty() ? quiet + 1 : 0;
            if (quiet >= 3) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    bool turnUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

} // namespace kv::test
