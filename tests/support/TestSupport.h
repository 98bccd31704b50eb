#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kv::test {

// True when CI=true: a test whose component is missing must then fail instead of skipping.
bool underCi();

// A fresh empty folder, removed again when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
// The project's assets folder (from KV_SOURCE_DIR, which CTest sets); empty when unknown.
std::filesystem::path sourceAssets();
// A free TCP port on loopback: bound and closed again at once, so nothing listens on it.
int freeLoopbackPort();
void writeFile(const std::filesystem::path& path, const std::string& text);

} // namespace kv::test

// Skips the test when a component it needs is missing, or fails it when running under CI.
#define KV_REQUIRE_COMPONENT(available, what)                                   \
    do {                                                                        \
        if (!(available)) {                                                     \
            if (::kv::test::underCi()) FAIL() << "missing under CI: " << (what); \
            GTEST_SKIP() << "missing: " << (what);                              \
        }                                                                       \
    } while (0)
