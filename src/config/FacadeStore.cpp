/*
 * Wraps a store that may have failed to open: reads then come back empty and writes are dropped.
 * set() flushes at once, and notFlushed_ carries a failure to retryFlush().
 */
#include "config/FacadeStore.h"

#include "platform/core/Log.h"

namespace kv {

FacadeStore::FacadeStore(const std::filesystem::path& dir, const std::string& gameId)
    : store_(Store::open(dir, kPrefix + gameId)) {}

const nlohmann::json* FacadeStore::get(const std::string& key) const {
    return store_ ? store_->get(key) : nullptr;
}

JsonFields FacadeStore::fields() const {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    return JsonFields(store_ ? store_->values() : kEmpty, "facade store");
}

void FacadeStore::set(const std::string& key, nlohmann::json value) {
    if (!store_) return;
    store_->set(key, std::move(value));
    // The value is already set in the store, so a retry needs only the flush. A later good flush
    // clears an earlier failure.
    notFlushed_ = !store_->flush();
}

void FacadeStore::onDeactivate() { retryFlush(); }

void FacadeStore::retryFlush() {
    if (!store_ || !notFlushed_) return;
    notFlushed_ = !store_->flush();
    if (notFlushed_) log::line("facade store: flush failed again");
}

} // namespace kv
