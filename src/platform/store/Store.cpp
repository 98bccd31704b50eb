#include "platform/store/Store.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/store/SyncDirectory.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace kv {

namespace fs = std::filesystem;

namespace {

double epochMillis() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Keeps a file that could not be taken in as NAME.corrupt-<milliseconds>, so that the next flush
// cannot overwrite what may still be the player's only copy. False when it cannot be moved.
bool moveAside(const fs::path& file, const std::string& name, const std::string& why) {
    fs::path aside = file.parent_path() / (name + ".corrupt-" + std::to_string(static_cast<long long>(epochMillis())));
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        log::line("store " + name + ": " + why + ", and it cannot be moved aside: " + error.message());
        return false;
    }
    log::line("store " + name + ": " + why + ", kept as " + aside.filename().string() + "; starting empty");
    return true;
}

// The stored values, an empty object for a new store, or nullopt when the file is there, could
// not be taken in and could not be moved out of the way either.
std::optional<nlohmann::json> load(const fs::path& file, const std::string& name) {
    FileText read = readBoundedFile(file, kStoreJsonBytes);
    if (read.status == FileText::Status::Absent) return nlohmann::json::object();
    std::string why;
    if (!read.read()) {
        why = read.reason();
    } else if (std::optional<nlohmann::json> values = parseJson(read.text, kStoreJsonBytes, &why)) {
        if (values->is_object()) return values;
        why = "not a JSON object";
    }
    if (!moveAside(file, name, "the file is " + why)) return std::nullopt;
    return nlohmann::json::object();
}

// Writes all of text to a new file and syncs it; 0, or the errno of the step that failed. A file
// left at `path` by a crash mid-flush is dropped first; O_EXCL and O_NOFOLLOW make sure the bytes go
// to a fresh file of our own and never through a link put in its place.
int writeSynced(const fs::path& path, const std::string& text) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    const char* data = text.data();
    size_t left = text.size();
    int error = 0;
    while (left > 0 && error == 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

} // namespace

bool isStoreName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

Store::Store(std::string name, fs::path file, nlohmann::json values)
    : name_(std::move(name)), file_(std::move(file)), values_(std::move(values)) {}

std::unique_ptr<Store> Store::open(const fs::path& dir, const std::string& name) {
    if (!isStoreName(name)) {
        log::line("store: refusing the name \"" + name + "\"");
        return nullptr;
    }
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir)) {
        log::line("store " + name + ": cannot open the data directory " + dir.string());
        return nullptr;
    }
    fs::path file = dir / (name + ".json");
    std::optional<nlohmann::json> values = load(file, name);
    if (!values) return nullptr;
    return std::unique_ptr<Store>(new Store(name, file, std::move(*values)));
}

const nlohmann::json* Store::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

void Store::set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }

void Store::remove(const std::string& key) { values_.erase(key); }

// Each step is one that a crash can interrupt: until the rename the old file stands whole, after
// it the new one does, and a stale temporary file is replaced by the next flush.
bool Store::flush() {
    fs::path temporary = file_;
    temporary += ".tmp";
    std::string text = values_.dump(1);
    auto fail = [&](const std::string& why) {
        log::line("store " + name_ + ": flush failed: " + why);
        ::unlink(temporary.c_str());
        return false;
    };
    if (int error = writeSynced(temporary, text)) return fail(std::strerror(error));
    if (::rename(temporary.c_str(), file_.c_str()) != 0) return fail(std::strerror(errno));
    // The new file is in place, but a failed flush makes the next one try again.
    if (int error = syncDirectory(file_.parent_path())) {
        log::line("store " + name_ + ": flush may not survive a power cut: " + std::strerror(error));
        return false;
    }
    return true;
}

} // namespace kv
