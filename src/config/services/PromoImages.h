#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/core/AssetReader.h"
#include "platform/core/Clock.h"
#include "platform/core/Lifetime.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace kv {

class HttpClient;

// Promotion images of the games the remote configuration names: from the file cache in the data
// directory while it is fresh, from the images built into the application when there is no
// cached copy, otherwise from the file host (which refreshes the cache). Images stay in memory
// for the whole run.
class PromoImages {
public:
    static constexpr double kFreshMs = 3 * 24 * 60 * 60000.0;
    static constexpr const char* kIconPath = "/qztgames/Icons/";
    // Promotion images are store icons, at most 512 pixels a side; twice that is allowed, and
    // anything larger is refused from its header before it is decoded.
    static constexpr uint32_t kMaxSide = 1024;
    // A download, a cached file or a built-in copy larger than this is refused unread.
    static constexpr uintmax_t kMaxFileBytes = 2u << 20;
    // Images held in memory and cache files kept on disk: with the limits above, at most 32 MiB
    // of texels and 16 MiB of files, however many names the remote list has.
    static constexpr size_t kMaxImages = 8;
    static constexpr long kDownloadDeadlineMs = 20000;

    // The clock times out downloads that hang.
    explicit PromoImages(Clock& clock) : clock_(clock) {}

    // Before load(): where images come from (any of them may be missing) and where they are cached.
    void configure(HttpClient* http, std::string baseUrl, std::filesystem::path cacheDir, AssetReader builtIn);

    // Brings the image of every named game into memory. `available` is called once per image that
    // becomes available (or was already in memory); `settled` once, when every name has been
    // handled, with the number of `available` calls this load made.
    void load(const std::vector<std::string>& names, std::function<void()> available,
              std::function<void(int announced)> settled);

    std::map<std::string, Bitmap> sPromoImages;

    // A name becomes a file name and part of a URL: only letters, digits, blanks, '+', '-', '_'
    // and '.', not starting with '.'.
    static bool isSafeName(const std::string& name);
    // `name` for a URL: bytes other than letters, digits and "-_.~" as %XX.
    static std::string percentEncoded(const std::string& name);
    // Where the image of `name` is cached in the data directory.
    std::filesystem::path cacheFile(const std::string& name) const;

private:
    struct Load;
    void handle(const std::string& name, const std::shared_ptr<Load>& load);
    void readFile(const std::string& name, const std::filesystem::path& path, const std::shared_ptr<Load>& load);
    void readBuiltIn(const std::string& name, std::span<const uint8_t> bytes, const std::shared_ptr<Load>& load);
    void download(const std::string& name, const std::shared_ptr<Load>& load);
    void keep(const std::string& name, Bitmap bitmap, const std::shared_ptr<Load>& load);
    void writeCache(const std::string& name, const std::string& bytes);
    void pruneCache(const std::filesystem::path& keep);
    bool fresh(const std::filesystem::path& path) const;

    Clock& clock_;
    HttpClient* http_ = nullptr;
    std::string baseUrl_;
    std::filesystem::path cacheDir_;
    AssetReader builtIn_;
    Lifetime lifetime_;
};

} // namespace kv
