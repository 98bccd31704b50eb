/*
 * Holds shared listener pointers in the order they were added and matches them by pointer, so two
 * listeners made from the same function count as different.
 */
#include "config/EventSender.h"

#include <algorithm>
#include <stdexcept>

namespace kv {

void EventSender::addListener(const ListenerPtr& listener) {
    if (hasListener(listener)) throw std::logic_error("List already contains such listener");
    listeners_.push_back(listener);
}

void EventSender::removeListener(const ListenerPtr& listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) throw std::logic_error("List doesn't contain such listener");
    listeners_.erase(it);
}

bool EventSender::hasListener(const ListenerPtr& listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void EventSender::dispatch(const std::any& argument) {
    // The copy keeps its listeners alive: one removed during the dispatch is still called this
    // round, and one added waits for the next.
    std::vector<ListenerPtr> snapshot = listeners_;
    for (const ListenerPtr& listener : snapshot) listener->call(*this, argument);
}

} // namespace kv
