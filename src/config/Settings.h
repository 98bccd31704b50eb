#pragma once

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>
#include <string>

namespace kv {

// The configuration file: a JSON object of settings (hosts, keys, ids, device facts for headless
// runs). Every key is documented in the README; an unknown key is logged and ignored.
class Settings {
public:
    Settings() = default;
    // Throws std::runtime_error with a one-line message when the file is absent, not a regular
    // file, unreadable, larger than 64 KiB, too deeply nested, not JSON or not an object.
    static Settings load(const std::string& path);
    // The same from values already parsed.
    static Settings fromJson(const nlohmann::json& values);

    // A value of the wrong type or out of range gives the fallback (and one log line).
    std::string text(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback, double min = -std::numeric_limits<double>::max(),
                  double max = std::numeric_limits<double>::max()) const;
    // True when the file set `key`.
    bool has(const std::string& key) const { return values_.contains(key); }

private:
    nlohmann::json values_ = nlohmann::json::object();
};

} // namespace kv
