/*
 * Takes in JSON from outside under limits on size, nesting and value range. parseJson measures the
 * text before the parser runs, and wholeNumber and finiteNumber turn a parsed value into a C++
 * number or nothing. The JsonFields getters look a member up, check it, and return either its
 * value or the fallback, with a complaint for a wrong one. The record of complaints is shared by
 * the whole process and guarded by a mutex.
 */
#include "platform/core/Json.h"

#include "platform/core/Log.h"

#include <cmath>
#include <mutex>
#include <set>

namespace kv {

namespace {

// 2^63: the first double beyond every long long.
constexpr double kLongLongEnd = 9223372036854775808.0;

// Values shown in a log line are cut short: the value is from outside and may be huge.
std::string shortDump(const nlohmann::json& value) {
    // Arrays and objects are only named, so a huge or deep one is not printed just to be cut.
    std::string text = value.is_structured() ? std::string(value.is_array() ? "an array" : "an object") : value.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// True the first time a source and key are named in this run.
bool firstComplaint(const std::string& source, std::string_view key) {
    static std::mutex mutex;
    static std::set<std::string> told;
    std::lock_guard lock(mutex);
    // The newline keeps source "a" with key "bc" apart from source "ab" with key "c".
    return told.insert(source + '\n' + std::string(key)).second;
}

} // namespace

// Counts brackets without matching their kinds, which is left to the parser. The text [{"a":"]"}]
// gives 2, as the bracket inside the string does not count.
int jsonDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // Stops at the first bracket too deep: with a limit of 48 the answer is 49, however
            // much text follows.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not take the count below zero, or it would hide later
            // nesting.
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> parseJson(std::string_view text, size_t maxBytes, std::string* error, int maxDepth) {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // Size comes first, so the depth scan never walks an oversized text.
    if (text.size() > maxBytes)
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    if (jsonDepth(text, maxDepth) > maxDepth)
        return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser quotes what it last read, which is outside text: keep it on one line.
        std::string reason = std::string("not valid JSON: ") + e.what();
        for (char& c : reason)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
        return fail(reason);
    }
}

std::optional<long long> wholeNumber(const nlohmann::json& value, long long min, long long max) {
    long long whole = 0;
    // Unsigned is tested first because the library's is_number_integer is true for unsigned values
    // too, and one above the long long range would come out wrong there.
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        whole = static_cast<long long>(u);
    } else if (value.is_number_integer()) {
        whole = value.get<long long>();
    } else if (value.is_number_float()) {
        double d = value.get<double>();
        // The bounds differ because -2^63 fits a long long and 2^63 does not; converting a double
        // outside them is undefined. So 3.0 passes as 3, while 3.5 and 1e300 give nothing.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -kLongLongEnd || d >= kLongLongEnd) return std::nullopt;
        whole = static_cast<long long>(d);
    } else {
        return std::nullopt;
    }
    if (whole < min || whole > max) return std::nullopt;
    return whole;
}

std::optional<double> finiteNumber(const nlohmann::json& value, double min, double max) {
    if (!value.is_number()) return std::nullopt;
    double d = value.get<double>();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
    return d;
}

JsonFields::JsonFields(const nlohmann::json& object, std::string source) : object_(object), source_(std::move(source)) {}

// A null member counts as absent, and so does every member when the value is not an object: the
// getters then fall back without a log line. The pointer refers into the object and lasts no
// longer than it.
const nlohmann::json* JsonFields::find(std::string_view key) const {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
}

void JsonFields::reject(std::string_view key, const nlohmann::json& value, const char* wanted) const {
    if (!firstComplaint(source_, key)) return;
    log::line(source_ + ": \"" + std::string(key) + "\" should be " + wanted + ", not " + shortDump(value) +
              "; the default applies");
}

// With fallback 5 and a range of 1 to 10, both 7 and 7.0 give 7, a missing member gives 5 quietly,
// and 12 gives 5 with a complaint.
long long JsonFields::integer(std::string_view key, long long fallback, long long min, long long max) const {
    const nlohmann::json* value = find(key);
    if (!value) return fallback;
    if (auto whole = wholeNumber(*value, min, max)) return *whole;
    reject(key, *value, ("a whole number from " + std::to_string(min) + " to " + std::to_string(max)).c_str());
    return fallback;
}

double JsonFields::number(std::string_view key, double fallback, double min, double max) const {
    const nlohmann::json* value = find(key);
    if (!value) return fallback;
    if (auto d = finiteNumber(*value, min, max)) return *d;
    reject(key, *value, "a number in range");
    return fallback;
}

std::string JsonFields::text(std::string_view key, const std::string& fallback) const {
    const nlohmann::json* value = find(key);
    if (!value) return fallback;
    if (value->is_string()) return value->get<std::string>();
    reject(key, *value, "a text");
    return fallback;
}

bool JsonFields::boolean(std::string_view key, bool fallback) const {
    const nlohmann::json* value = find(key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    reject(key, *value, "true or false");
    return fallback;
}

} // namespace kv
