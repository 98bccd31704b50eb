/*
 * Keeps the window's place and size in a store and decides whether a saved place still suits the
 * displays. Loading is all or nothing: one missing, mistyped or out-of-range value discards the
 * whole state. It checks the values by themselves; fitToDisplays is the separate step that
 * compares them with the screens.
 */
#include "platform/app/WindowState.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace kv {

namespace {

constexpr const char* kStoreName = "window";
// Positions may be negative on a desktop whose screens lie left of or above the main one.
constexpr long long kMaxCoordinate = 1 << 16;
constexpr long long kMinSide = 64;

// The range is checked before the cast, and the limits used here stay within 65536 either way, so
// the int holds the value exactly.
std::optional<int> number(const Store& store, const char* key, long long min, long long max) {
    const nlohmann::json* value = store.get(key);
    std::optional<long long> n = value ? wholeNumber(*value, min, max) : std::nullopt;
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

// The right and bottom edges lie outside, so displays side by side do not share a point: one at x
// 0 and 1920 wide holds 0 to 1919.
bool contains(const IntRect& r, long long x, long long y) {
    return x >= r.x && y >= r.y && x < static_cast<long long>(r.x) + r.width && y < static_cast<long long>(r.y) + r.height;
}

} // namespace

std::optional<WindowState> loadWindowState(const std::filesystem::path& dir) {
    std::unique_ptr<Store> store = Store::open(dir, kStoreName);
    // With nothing saved there is nothing to report, so this returns before the log line below.
    if (!store || store->values().empty()) return std::nullopt;
    std::optional<int> x = number(*store, "x", -kMaxCoordinate, kMaxCoordinate);
    std::optional<int> y = number(*store, "y", -kMaxCoordinate, kMaxCoordinate);
    std::optional<int> w = number(*store, "width", kMinSide, kMaxCoordinate);
    std::optional<int> h = number(*store, "height", kMinSide, kMaxCoordinate);
    const nlohmann::json* full = store->get("fullscreen");
    if (!x || !y || !w || !h || !full || !full->is_boolean()) {
        log::line("the saved window state in " + store->file().string() + " is incomplete or out of range; using the default window");
        return std::nullopt;
    }
    return WindowState{*x, *y, *w, *h, full->get<bool>()};
}

bool saveWindowState(const std::filesystem::path& dir, const WindowState& state) {
    std::unique_ptr<Store> store = Store::open(dir, kStoreName);
    if (!store) return false;
    store->set("x", state.x);
    store->set("y", state.y);
    store->set("width", state.width);
    store->set("height", state.height);
    store->set("fullscreen", state.fullscreen);
    return store->flush();
}

std::optional<WindowState> fitToDisplays(const WindowState& saved, const std::vector<IntRect>& displays) {
    // At x 1600 and 600 wide the centre is 1900: still on a display 1920 wide, though the right
    // edge reaches 2200.
    const long long cx = saved.x + saved.width / 2, cy = saved.y + saved.height / 2;
    for (const IntRect& d : displays) {
        if (!contains(d, cx, cy)) continue;
        // The first display holding the centre decides; later ones are not tried.
        if (saved.width > d.width || saved.height > d.height) return std::nullopt;
        return saved;
    }
    return std::nullopt;
}

} // namespace kv
