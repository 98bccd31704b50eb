#include "platform/app/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace kv {

namespace {

// The signal may land on any of the process's threads: a lock-free atomic is safe to set from a
// handler there and is seen by the main thread.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onQuitSignal(int signal) {
    int none = 0;
    received.compare_exchange_strong(none, signal);
}

void catchSignal(int signal) {
    // A game started with the signal ignored (nohup) keeps ignoring it.
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // The default comes back after the first one; SA_RESTART keeps the loop's reads and waits going.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

void catchQuitSignals() {
    catchSignal(SIGTERM);
    catchSignal(SIGINT);
    catchSignal(SIGHUP);
}

int quitSignal() { return received.load(); }

} // namespace kv
