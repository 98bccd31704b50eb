#include "platform/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace kv::log {

namespace {

constexpr std::size_t kMinSecretBytes = 8;

struct State {
    std::filesystem::path path;
    std::ofstream out;
    std::uintmax_t size = 0;
    std::vector<std::string> secrets;
    bool quiet = false;
    // Worker threads log too: one line must not cut into another, nor into a change of file.
    std::mutex mutex;
};

State& state() {
    static State s;
    return s;
}

std::string timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

void replaceAll(std::string& text, const std::string& what, const char* with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 3))
        text.replace(at, what.size(), with);
}

bool endsAuthority(char c) {
    return c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' ||
           static_cast<unsigned char>(c) <= ' ';
}

// "scheme://user:pass@host" -> "scheme://***@host": whatever stands before the last '@' of the
// authority is a credential.
void hideUrlCredentials(std::string& text) {
    for (size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
        size_t start = at + 3, end = start;
        while (end < text.size() && !endsAuthority(text[end])) ++end;
        size_t userEnd = text.rfind('@', end == 0 ? 0 : end - 1);
        if (userEnd == std::string::npos || userEnd < start || userEnd >= end) continue;
        text.replace(start, userEnd - start, "***");
    }
}

// Under the lock.
std::string scrub(std::string_view text, const State& s) {
    std::string out(text);
    for (const auto& secret : s.secrets) replaceAll(out, secret, "***");
    hideUrlCredentials(out);
    return out;
}

// Cuts at a character boundary, so a cut line is still valid UTF-8.
std::string cut(std::string text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t whole = text.size(), at = limit;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    text.resize(at);
    return text + "... (" + std::to_string(whole) + " bytes)";
}

void open(State& s, std::ios::openmode mode) {
    s.out.close();
    s.out.clear();
    s.size = 0;
    if (s.path.empty()) return;
    s.out.open(s.path, mode);
    std::error_code error;
    auto size = std::filesystem::file_size(s.path, error);
    if (!error) s.size = size;
}

void rotate(State& s) {
    std::filesystem::path older = s.path;
    older += ".1";
    s.out.close();
    std::error_code error;
    std::filesystem::rename(s.path, older, error);
    // When the old file cannot be moved aside it is started afresh: a lost log beats a full disk.
    open(s, std::ios::trunc);
}

} // namespace

void setFile(const std::filesystem::path& path) {
    State& s = state();
    std::lock_guard guard(s.mutex);
    s.path = path;
    open(s, std::ios::app);
}

void setQuiet(bool q) {
    State& s = state();
    std::lock_guard guard(s.mutex);
    s.quiet = q;
}

void addSecret(std::string_view value) {
    if (value.size() < kMinSecretBytes) return;
    State& s = state();
    std::lock_guard guard(s.mutex);
    for (const auto& known : s.secrets)
        if (known == value) return;
    s.secrets.emplace_back(value);
}

std::string excerpt(std::string_view text, size_t limit) {
    std::string out;
    {
        State& s = state();
        std::lock_guard guard(s.mutex);
        out = scrub(text, s);
    }
    // Text from the network must not pose as further lines of the log.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return cut(std::move(out), limit);
}

void line(std::string_view text) {
    std::string stamp = timestamp();
    State& s = state();
    std::lock_guard guard(s.mutex);
    std::string entry = stamp + " " + cut(scrub(text, s), kMaxLineBytes) + "\n";
    if (!s.quiet) std::fputs(entry.c_str(), stderr);
    if (!s.out.is_open()) return;
    if (s.size > 0 && s.size + entry.size() > kMaxFileBytes) rotate(s);
    s.out << entry << std::flush;
    s.size += entry.size();
}

} // namespace kv::log
