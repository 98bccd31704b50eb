#include "platform/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>

namespace kv::log {

namespace {
std::ofstream& file() {
    static std::ofstream out;
    return out;
}
bool quiet = false;
// Worker threads log too: one line must not cut into another, nor into a change of file.
std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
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
} // namespace

void setFile(const std::filesystem::path& path) {
    std::lock_guard guard(lock());
    file().close();
    file().clear();
    file().open(path, std::ios::app);
}

void setQuiet(bool q) { quiet = q; }

void line(std::string_view text) {
    std::string entry = timestamp() + " " + std::string(text) + "\n";
    std::lock_guard guard(lock());
    if (!quiet) std::fputs(entry.c_str(), stderr);
    if (file().is_open()) file() << entry << std::flush;
}

} // namespace kv::log
