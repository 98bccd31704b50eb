#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace kv {

// A named, persistent key-value map kept in one JSON file (NAME.json) in the data directory.
// Values keep their JSON types. Nothing reaches the disk until flush(), which writes a temporary
// file, syncs it, renames it over the last good copy and syncs the directory: a failed flush never
// damages the good copy, and a crash at any point leaves either the old or the new one.
class Store {
public:
    // Opens (or creates) the store. A file that cannot be taken in (not a JSON object, too large,
    // too deep, not a regular file, a read error) is logged, moved aside as
    // NAME.corrupt-<milliseconds>, and the store starts empty. Returns nullptr when the name is not
    // a plain file name, the directory cannot be made, or such a file cannot be moved aside: a
    // store that would overwrite it on its first flush is worse than none.
    static std::unique_ptr<Store> open(const std::filesystem::path& dir, const std::string& name);

    // The value of `key` (null when it has none), and its change in memory until the next flush.
    const nlohmann::json* get(const std::string& key) const;
    bool has(const std::string& key) const { return get(key) != nullptr; }
    void set(const std::string& key, nlohmann::json value);
    void remove(const std::string& key);
    // Every value, as one JSON object.
    const nlohmann::json& values() const { return values_; }

    // Writes the values to disk; false (with a log line) when any step fails. Safe to call again
    // after a failure or a crash: a leftover temporary file is replaced.
    bool flush();

    // The store's name and its file.
    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

private:
    Store(std::string name, std::filesystem::path file, nlohmann::json values);

    std::string name_;
    std::filesystem::path file_;
    nlohmann::json values_;
};

// True for names that are safe as a single file name: letters, digits, '_', '-', '.', no leading dot.
bool isStoreName(const std::string& name);

} // namespace kv
