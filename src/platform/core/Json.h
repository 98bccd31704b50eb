#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// How much JSON from outside may be: a limit of bytes for each kind of source, and one nesting
// depth for all. Real files are far below these; the limits only keep a hostile one from taking
// all memory or the stack.
inline constexpr size_t kStoreJsonBytes = 1 << 20;
inline constexpr size_t kSettingsJsonBytes = 64 << 10;
inline constexpr size_t kScriptJsonBytes = 16 << 20;
inline constexpr size_t kRemoteConfigJsonBytes = 256 << 10;
inline constexpr size_t kCloudAnswerJsonBytes = 8 << 20;
inline constexpr int kJsonMaxDepth = 48;

// Parses JSON text that came from outside. Text longer than maxBytes or nested deeper than
// maxDepth is refused before the parser sees it, since copying, printing and comparing a value
// all recurse. On failure gives nullopt and, when asked, a one-line reason.
std::optional<nlohmann::json> parseJson(std::string_view text, size_t maxBytes, std::string* error = nullptr,
                                        int maxDepth = kJsonMaxDepth);

// The deepest nesting of arrays and objects in the text (strings are skipped), counting no
// further than limit + 1.
int jsonDepth(std::string_view text, int limit);

// A whole number within [min, max]: an integer, or a float with no fraction. Anything else
// (wrong type, fraction, out of range, 1e300) gives nullopt.
std::optional<long long> wholeNumber(const nlohmann::json& value, long long min, long long max);
// A finite number within [min, max].
std::optional<double> finiteNumber(const nlohmann::json& value, double min, double max);

// The members of one JSON object from outside, read as C++ values. An absent member gives the
// fallback quietly; a member of the wrong type or out of range gives the fallback and one log
// line for that source and key in the whole run, so a value read every frame does not flood it.
class JsonFields {
public:
    // Reads `object` (kept by reference); `source` names it in the log.
    JsonFields(const nlohmann::json& object, std::string source);

    // The member `key` as a whole number, a finite number, a text or a boolean, else `fallback`.
    long long integer(std::string_view key, long long fallback, long long min = std::numeric_limits<long long>::min(),
                      long long max = std::numeric_limits<long long>::max()) const;
    double number(std::string_view key, double fallback, double min = -std::numeric_limits<double>::max(),
                  double max = std::numeric_limits<double>::max()) const;
    std::string text(std::string_view key, const std::string& fallback = "") const;
    bool boolean(std::string_view key, bool fallback) const;

private:
    const nlohmann::json* find(std::string_view key) const;
    void reject(std::string_view key, const nlohmann::json& value, const char* wanted) const;

    const nlohmann::json& object_;
    std::string source_;
};

} // namespace kv
