/*
 * Brings promotion images into memory and tells the caller about each one and about the end of the
 * whole load. For each name, handle() picks the memory copy, a fresh cache file, a built-in image
 * or a download. The bytes from all three outside sources pass through decode() and then keep(),
 * which enforces the limit on images held. A shared Load counts the names under way, so downloads
 * can finish in any order. Downloads are also written to the cache, which is then pruned.
 * configure() has to come before load().
 */
#include "config/services/PromoImages.h"

#include "platform/bitmap/Png.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <utility>

namespace kv {

namespace fs = std::filesystem;

namespace {

const std::string kImagesKept = std::to_string(PromoImages::kMaxImages);

// In this order, so that nothing too large is decoded: the byte count, the size the PNG header
// claims, then the decoding itself.
std::optional<Bitmap> decode(const std::string& what, std::span<const uint8_t> bytes) {
    if (bytes.size() > PromoImages::kMaxFileBytes) {
        log::line(what + " refused: more than " + std::to_string(PromoImages::kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    auto size = pngSize(bytes);
    if (!size) {
        log::line(what + " is not a PNG image");
        return std::nullopt;
    }
    if (size->width > PromoImages::kMaxSide || size->height > PromoImages::kMaxSide) {
        std::string side = std::to_string(PromoImages::kMaxSide);
        log::line(what + " refused: " + std::to_string(size->width) + "x" + std::to_string(size->height) +
                  " pixels, larger than " + side + "x" + side);
        return std::nullopt;
    }
    auto bitmap = Bitmap::fromPngBytes(bytes);
    if (!bitmap) log::line(what + " is not an image");
    return bitmap;
}

// A view, not a copy: the text must outlive the span.
std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

// What one call of load() still waits for.
struct PromoImages::Load {
    std::function<void()> available;
    std::function<void(int)> settled;
    // Names under way plus the one hold taken by load(). Each handle() must lead to exactly one
    // done(), or settled would run too early or not at all.
    int outstanding = 0;
    int announced = 0;

    void done() {
        if (--outstanding == 0 && settled) settled(announced);
    }
};

void PromoImages::configure(HttpClient* http, std::string baseUrl, fs::path cacheDir, AssetReader builtIn) {
    http_ = http;
    baseUrl_ = std::move(baseUrl);
    cacheDir_ = std::move(cacheDir);
    builtIn_ = std::move(builtIn);
}

// Keeps a name from leaving the cache directory: "../x" fails on its first dot and "a/b" on the
// slash. The ranges are spelled out because isalnum() depends on the locale.
bool PromoImages::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (unsigned char c : name) {
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != ' ' && c != '+' && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

// Works on unsigned bytes, so that values from 0x80 up index the hex table correctly. '+' is 0x2B:
// 0x2B >> 4 is 2 and 0x2B & 15 is 11, giving "%2B". load() also uses it to log refused names,
// where a line break becomes "%0A" and cannot split the log line.
std::string PromoImages::percentEncoded(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// pruneCache() recognises cache files by this prefix and extension, so the two must change
// together.
fs::path PromoImages::cacheFile(const std::string& name) const { return cacheDir_ / ("promo_" + name + ".png"); }

void PromoImages::load(const std::vector<std::string>& names, std::function<void()> available,
                       std::function<void(int)> settled) {
    auto load = std::make_shared<Load>();
    load->available = std::move(available);
    load->settled = std::move(settled);
    load->outstanding = 1; // held until every name has been started
    // A remote list may name any number of games: only as many new images as memory may hold.
    size_t room = sPromoImages.size() < kMaxImages ? kMaxImages - sPromoImages.size() : 0;
    // Lets a new name that returns later in the list use up only one place of the room.
    std::set<std::string> started;
    for (size_t i = 0; i < names.size(); ++i) {
        // Of a run of equal names only the last is handled.
        if (i + 1 < names.size() && names[i + 1] == names[i]) continue;
        const std::string& name = names[i];
        if (!isSafeName(name)) {
            log::line("Promo game name refused (not a plain name): \"" + percentEncoded(name) + "\"");
            continue;
        }
        // Images already in memory need no place. With 6 held, room is 2: the first two new names
        // are started and a third is skipped.
        if (!sPromoImages.count(name) && started.insert(name).second) {
            if (room == 0) {
                log::line("Promo image for " + name + " skipped: at most " + kImagesKept + " are kept");
                continue;
            }
            --room;
        }
        log::line("Load promo image for " + name);
        // Counted before handle(), which may call done() before it returns.
        ++load->outstanding;
        handle(name, load);
    }
    // Gives back the hold. When no download is pending, for instance with an empty list, settled
    // runs here, before load() returns.
    load->done();
}

void PromoImages::keep(const std::string& name, Bitmap bitmap, const std::shared_ptr<Load>& load) {
    // Loads of two fetches may overlap; together they still keep no more than the limit.
    if (!sPromoImages.count(name) && sPromoImages.size() >= kMaxImages) {
        log::line("Image " + name + " not kept: at most " + kImagesKept + " promo images are kept in memory");
        return;
    }
    // Stored before available() is called, so a listener that looks the image up finds it. A name
    // already held is replaced, even at the limit.
    sPromoImages[name] = std::move(bitmap);
    log::line("Image " + name + " loaded in memory");
    ++load->announced;
    if (load->available) load->available();
}

// Every path ends in one done(): the local sources call it here after reading, while download()
// takes that duty over.
void PromoImages::handle(const std::string& name, const std::shared_ptr<Load>& load) {
    if (sPromoImages.count(name)) {
        log::line("Promo image for " + name + " was already loaded in memory");
        ++load->announced;
        if (load->available) load->available();
        return load->done();
    }
    fs::path cache = cacheFile(name);
    std::error_code error;
    // An error while looking counts as no cached copy. A stale copy goes straight to the download,
    // without trying the built-in image.
    if (!cacheDir_.empty() && fs::exists(cache, error)) {
        if (!fresh(cache)) return download(name, load);
        readFile(name, cache, load);
        return load->done();
    }
    std::span<const uint8_t> builtIn = builtIn_ ? builtIn_(name + ".png") : std::span<const uint8_t>();
    if (!builtIn.empty()) {
        readBuiltIn(name, builtIn, load);
        return load->done();
    }
    download(name, load);
}

// The copy's age is its modification time; when the system gives none, the copy counts as new.
bool PromoImages::fresh(const fs::path& path) const {
    std::error_code error;
    auto written = fs::last_write_time(path, error);
    if (error) return true;
    // The file clock's time on the system clock, through both clocks' present: not every C++
    // library converts between them.
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch() -
                      std::chrono::duration_cast<std::chrono::system_clock::duration>(fs::file_time_type::clock::now() - written);
    double writtenMs = std::chrono::duration<double, std::milli>(sinceEpoch).count();
    // The limit is 259,200,000 ms: a copy written two days ago is used, one from four days ago is
    // downloaded again. The clock must give milliseconds since the system clock's epoch for this
    // difference to mean an age.
    return clock_.now() - writtenMs <= kFreshMs;
}

// One byte more than an image may have is read, so that a larger file is refused, never loaded.
void PromoImages::readFile(const std::string& name, const fs::path& path, const std::shared_ptr<Load>& load) {
    log::line("Read image from file " + path.string());
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(kMaxFileBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the end and fail flags but not the bad one, so testing
    // the stream as a whole would reject every image of normal size.
    if (in.bad() || !in.is_open()) {
        log::line("Cannot read the promo image file " + path.string());
        return;
    }
    // Cut to what was really read. A 5 MB file fills all 2,097,153 bytes, one above the limit, and
    // decode() refuses it.
    bytes.resize(static_cast<size_t>(in.gcount()));
    auto bitmap = decode("The promo image file " + path.string(), bytes);
    if (bitmap) keep(name, std::move(*bitmap), load);
}

void PromoImages::readBuiltIn(const std::string& name, std::span<const uint8_t> bytes,
                              const std::shared_ptr<Load>& load) {
    log::line("Read image from file assets/" + name + ".png");
    auto bitmap = decode("The built-in promo image assets/" + name + ".png", bytes);
    if (bitmap) keep(name, std::move(*bitmap), load);
}

void PromoImages::download(const std::string& name, const std::shared_ptr<Load>& load) {
    if (!http_ || baseUrl_.empty()) {
        log::line("IOError while loading image " + name + " from server: no file host is configured");
        return load->done();
    }
    HttpRequest request;
    request.url = baseUrl_ + kIconPath + percentEncoded(name) + ".png";
    // The size limit is given to the request as well, ahead of the check decode() makes on the
    // finished answer.
    request.maxAnswerBytes = kMaxFileBytes;
    request.totalTimeoutMs = kDownloadDeadlineMs;
    log::line(request.url);
    // The captured pointer keeps the Load alive until the answer comes, long after load() has
    // returned.
    http_->send(std::move(request), lifetime_.guard([this, name, load](const HttpResult& result) {
        if (!result.ok()) {
            log::line("IOError while loading image " + name + " from server: " + result.message);
            return load->done();
        }
        auto bitmap = decode("The promo image " + name + " from the server", bytesOf(result.body));
        if (!bitmap) {
            log::line("IOError while loading image " + name + " from server: the answer is not a usable image");
            return load->done();
        }
        log::line("URL loaded for promo image " + name);
        keep(name, std::move(*bitmap), load);
        // The server's bytes are stored as they came, and only after decoding succeeded. Memory
        // comes first, so a full disk costs the cached copy but not the image.
        writeCache(name, result.body);
        load->done();
    }));
}

// Written under a temporary name and renamed, so a failed write never leaves a partial image
// that a later start would take for a cached copy.
void PromoImages::writeCache(const std::string& name, const std::string& bytes) {
    fs::path file = cacheFile(name);
    fs::path temporary = file;
    temporary += ".tmp";
    log::line("Save image to file " + file.string());
    std::error_code error;
    {
        // The inner block closes the stream before the rename, since some systems refuse to rename
        // an open file. A file that could not be opened also shows up in the check after flush().
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    // Replaces an older copy of the same name and gives it a new modification time, which makes it
    // fresh again.
    if (!error) fs::rename(temporary, file, error);
    if (error) {
        log::line("Cannot cache the promo image " + file.string() + ": " + error.message());
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return;
    }
    log::line("Cached URL with file name " + file.filename().string());
    pruneCache(file);
}

// Games come and go from the remote list over the years: only the newest cache files stay.
void PromoImages::pruneCache(const fs::path& kept) {
    std::vector<std::pair<fs::file_time_type, fs::path>> others;
    std::error_code error;
    // Files are collected first and removed later, so the directory does not change while it is
    // being walked. An error ends the walk with what was found so far.
    for (fs::directory_iterator it(cacheDir_, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        // The file just written is left out, so it cannot be removed even if its time sorts as
        // old. Temporary files end in ".tmp" and do not match.
        if (path.filename().string().rfind("promo_", 0) != 0 || path.extension() != ".png" || path == kept) continue;
        std::error_code timeError;
        // When the time cannot be read, the call gives the earliest possible one, so that file is
        // among the first to go.
        others.emplace_back(it->last_write_time(timeError), path);
    }
    if (others.size() < kMaxImages) return;
    std::sort(others.begin(), others.end());
    // The new file takes one of the 8 places, leaving 7. With 10 others the surplus is 3, and the
    // three oldest go. The early return above keeps this unsigned subtraction from wrapping.
    size_t surplus = others.size() - (kMaxImages - 1);
    for (size_t i = 0; i < surplus; ++i) {
        std::error_code removeError;
        if (fs::remove(others[i].second, removeError))
            log::line("Removed the old promo image file " + others[i].second.filename().string());
    }
}

} // namespace kv
