#include "config/services/PromoImages.h"

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace kv {

namespace fs = std::filesystem;

// What one call of load() still waits for.
struct PromoImages::Load {
    std::function<void()> available;
    std::function<void(int)> settled;
    int outstanding = 0;
    int announced = 0;

    void done() {
        if (--outstanding == 0 && settled) settled(announced);
    }
};

void PromoImages::configure(HttpClient* http, std::string baseUrl, fs::path cacheDir, BuiltIn builtIn) {
    http_ = http;
    baseUrl_ = std::move(baseUrl);
    cacheDir_ = std::move(cacheDir);
    builtIn_ = std::move(builtIn);
}

bool PromoImages::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (unsigned char c : name) {
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != ' ' && c != '+' && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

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

fs::path PromoImages::cacheFile(const std::string& name) const { return cacheDir_ / ("promo_" + name + ".png"); }

void PromoImages::load(const std::vector<std::string>& names, std::function<void()> available,
                       std::function<void(int)> settled) {
    auto load = std::make_shared<Load>();
    load->available = std::move(available);
    load->settled = std::move(settled);
    load->outstanding = 1; // held until every name has been started
    for (size_t i = 0; i < names.size(); ++i) {
        // Of a run of equal names only the last is handled.
        if (i + 1 < names.size() && names[i + 1] == names[i]) continue;
        const std::string& name = names[i];
        if (!isSafeName(name)) {
            log::line("Promo game name refused (not a plain name): \"" + percentEncoded(name) + "\"");
            continue;
        }
        log::line("Load promo image for " + name);
        ++load->outstanding;
        handle(name, load);
    }
    load->done();
}

void PromoImages::keep(const std::string& name, Bitmap bitmap, const std::shared_ptr<Load>& load) {
    sPromoImages[name] = std::move(bitmap);
    log::line("Image " + name + " loaded in memory");
    ++load->announced;
    if (load->available) load->available();
}

void PromoImages::handle(const std::string& name, const std::shared_ptr<Load>& load) {
    if (sPromoImages.count(name)) {
        log::line("Promo image for " + name + " was already loaded in memory");
        ++load->announced;
        if (load->available) load->available();
        return load->done();
    }
    fs::path cache = cacheFile(name);
    std::error_code error;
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
    auto sinceEpoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
    double writtenMs = std::chrono::duration<double, std::milli>(sinceEpoch).count();
    return clock_.now() - writtenMs <= kFreshMs;
}

void PromoImages::readFile(const std::string& name, const fs::path& path, const std::shared_ptr<Load>& load) {
    log::line("Read image from file " + path.string());
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        log::line("Cannot read the promo image file " + path.string());
        return;
    }
    auto bitmap = Bitmap::fromPngBytes(bytes);
    if (!bitmap) {
        log::line("The promo image file " + path.string() + " is not an image");
        return;
    }
    keep(name, std::move(*bitmap), load);
}

void PromoImages::readBuiltIn(const std::string& name, std::span<const uint8_t> bytes,
                              const std::shared_ptr<Load>& load) {
    log::line("Read image from file assets/" + name + ".png");
    auto bitmap = Bitmap::fromPngBytes(bytes);
    if (!bitmap) {
        log::line("The built-in promo image assets/" + name + ".png is not an image");
        return;
    }
    keep(name, std::move(*bitmap), load);
}

void PromoImages::download(const std::string& name, const std::shared_ptr<Load>& load) {
    if (!http_ || baseUrl_.empty()) {
        log::line("IOError while loading image " + name + " from server: no file host is configured");
        return load->done();
    }
    HttpRequest request;
    request.url = baseUrl_ + kIconPath + percentEncoded(name) + ".png";
    log::line(request.url);
    http_->send(std::move(request), lifetime_.guard([this, name, load](const HttpResult& result) {
        if (!result.ok()) {
            log::line("IOError while loading image " + name + " from server: " + result.message);
            return load->done();
        }
        const auto* data = reinterpret_cast<const uint8_t*>(result.body.data());
        auto bitmap = Bitmap::fromPngBytes(std::span<const uint8_t>(data, result.body.size()));
        if (!bitmap) {
            log::line("IOError while loading image " + name + " from server: the answer is not an image");
            return load->done();
        }
        log::line("URL loaded for promo image " + name);
        keep(name, std::move(*bitmap), load);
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
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) fs::rename(temporary, file, error);
    if (error) {
        log::line("Cannot cache the promo image " + file.string() + ": " + error.message());
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return;
    }
    log::line("Cached URL with file name " + file.filename().string());
}

} // namespace kv
