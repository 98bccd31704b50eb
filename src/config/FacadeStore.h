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

    FacadeStore(const std::filesystem::path& dir, const std::string& gameId);

    const nlohmann::json* get(const std::string& key) const;
    // The record's values, checked as they are read: the file is outside text like any other.
    JsonFields fields() const;
    void set(const std::string& key, nlohmann::json value);
    void onDeactivate();
    // After a failed flush, one more try; nothing when the last flush succeeded.
    void retryFlush();
    bool notFlushed() const { return notFlushed_; }
    bool opened() const { return store_ != nullptr; }

private:
    std::unique_ptr<Store> store_;
    bool notFlushed_ = false;
};

} // namespace kv
