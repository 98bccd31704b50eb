#include "config/services/Timers.h"

#include <algorithm>

namespace kv {

int Timers::after(double ms, std::function<void()> task) {
    entries_.push_back({++lastId_, clock_.now() + ms, std::move(task)});
    return lastId_;
}

void Timers::cancel(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

// A task may start or cancel timers, so each due timer is taken out before it runs.
void Timers::advance() {
    double now = clock_.now();
    while (true) {
        auto due = std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.due < b.due; });
        if (due == entries_.end() || due->due > now) return;
        std::function<void()> task = std::move(due->task);
        entries_.erase(due);
        task();
    }
}

} // namespace kv
