/*
 * Numbers every dispatch so that a removal can be judged by number. Each subscription shares a
 * cell with its list entry; removing the listener writes the latest dispatch number there, and the
 * subscribed lambda compares it with the number it is called under. Connections removed while a
 * dispatch runs wait in `leaving`.
 */
#include "platform/core/EventSender.h"

#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

// The highest number, so the comparison holds until a removal lowers it.
constexpr uint64_t kNotRemoved = UINT64_MAX;

} // namespace

void EventSender::addListener(const ListenerPtr& listener) {
    if (hasListener(listener)) throw std::logic_error("List already contains such listener");
    auto removal = std::make_shared<uint64_t>(kNotRemoved);
    Connection connection = signal_.subscribe([listener, removal](EventSender& s, const std::any& a, uint64_t dispatch) {
        // Removed during dispatch 7, a listener is still called by 7 but not by a nested dispatch
        // 8.
        if (dispatch <= *removal) listener->call(s, a);
    });
    state_->members.push_back({listener, removal, std::move(connection)});
}

void EventSender::removeListener(const ListenerPtr& listener) {
    auto& members = state_->members;
    auto it = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.listener == listener; });
    if (it == members.end()) throw std::logic_error("List doesn't contain such listener");
    // Dispatches already under way keep calling it; later ones do not.
    *it->removal = state_->dispatches;
    if (state_->running > 0) state_->leaving.push_back(std::move(it->connection));
    members.erase(it);
}

bool EventSender::hasListener(const ListenerPtr& listener) const {
    const auto& members = state_->members;
    return std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.listener == listener; });
}

void EventSender::dispatch(const std::any& argument) {
    struct Running {
        explicit Running(std::shared_ptr<State> s) : state(std::move(s)) { ++state->running; }
        ~Running() {
            if (--state->running == 0) state->leaving.clear();
        }
        // This own reference keeps the state alive if a listener destroys the sender.
        std::shared_ptr<State> state;
    } running(state_);
    signal_(*this, argument, ++state_->dispatches);
}

} // namespace kv
