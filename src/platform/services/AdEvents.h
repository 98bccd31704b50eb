#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kv {

// The listener list of one ad network's events. Listeners are identified by the number listen()
// returns; an event goes to a snapshot of the list, so a listener may stop listening (or others
// may start) while it runs.
template <class Event>
class AdEvents {
public:
    using Listener = std::function<void(const Event&)>;

    // Adds a listener; the number returned takes it off again.
    int listen(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    // Takes the listener `id` off; an unknown number does nothing.
    void unlisten(int id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    // How many listeners there are.
    size_t count() const { return listeners_.size(); }
    // Calls every listener that is still listening when its turn comes.
    void emit(const Event& event) {
        auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot)
            if (isListening(id)) listener(event);
    }

private:
    bool isListening(int id) const {
        for (const auto& entry : listeners_)
            if (entry.first == id) return true;
        return false;
    }

    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

} // namespace kv
