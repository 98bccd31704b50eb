#pragma once

#include "platform/core/Json.h"
#include "platform/store/Store.h"

#include <memory>
#include <string>

namespace kv {

// The services facade's own record ("kvdata_" + game id): every write is flushed at once; a failed
// flush is remembered, never reported, and tried again when the application goes to the background.
class FacadeStore {
public:
    static constexpr const char* kPrefix = "kvdata_";

    // Opens (or starts) the record in `dir`; one that cannot be opened leaves every read empty.
    FacadeStore(const std::filesystem::path& dir, const std::string& gameId);

    // The stored value of `key`, or null when it has none.
    const nlohmann::json* get(const std::string& key) const;
    // The record's values, checked as they are read: the file is outside text like any other.
    JsonFields fields() const;
    // Sets `key` and flushes at once; a failed flush is only remembered.
    void set(const std::string& key, nlohmann::json value);
    // Going to the background: a failed flush is tried again.
    void onDeactivate();
    // After a failed flush, one more try; nothing when the last flush succeeded.
    void retryFlush();
    // True while the last flush failed; opened() is false when the record could not be opened.
    bool notFlushed() const { return notFlushed_; }
    bool opened() const { return store_ != nullptr; }

private:
    std::unique_ptr<Store> store_;
    bool notFlushed_ = false;
};

} // namespace kv
