#include "screens/Buttons.h"

namespace kv {

namespace {

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// A region keeps the id of its last press; ids may come back for later touches, so only a
// region whose button is still down belongs to this touch.
bool pressedBy(const TouchRegion& region, int64_t id) { return region.id == id && region.tgo->down; }

} // namespace

// Newest button first, so that among regions made now the oldest button ends up last and wins.
// Hidden buttons count: only disabling takes a button out of hit testing.
bool Buttons::pressAt(int64_t id, double x, double y) {
    for (int i = static_cast<int>(buttons.size()) - 1; i >= 0; --i) {
        Button& btn = *buttons[i];
        if (btn.disabled || !btn.ii) continue;
        setTouchRegion(btn, grown(btn.ii->bounds(nullptr), btn.touch_padding));
    }
    for (int i = static_cast<int>(touch_regions.size()) - 1; i >= 0; --i) {
        TouchRegion& region = touch_regions[i];
        if (!region.r.contains(x, y)) continue;
        region.id = id;
        region.inside = true;
        region.tgo->touchDown();
        return true;
    }
    return false;
}

void Buttons::moveAt(int64_t id, double x, double y) {
    for (int i = static_cast<int>(touch_regions.size()) - 1; i >= 0; --i) {
        TouchRegion& region = touch_regions[i];
        if (!pressedBy(region, id)) continue;
        region.inside = region.r.contains(x, y);
        region.tgo->touchMove(region);
    }
}

bool Buttons::releaseAt(int64_t id, double x, double y) {
    for (int i = static_cast<int>(touch_regions.size()) - 1; i >= 0; --i) {
        TouchRegion& region = touch_regions[i];
        if (!pressedBy(region, id)) continue;
        Button* btn = region.tgo;
        if (!region.r.contains(x, y)) {
            region.inside = false;
            btn->touchUp(region);
            continue;
        }
        region.inside = true;
        btn->touchUp(region);
        // The action may have disabled buttons and so removed regions, this one among them.
        for (TouchRegion& left : touch_regions)
            if (left.tgo == btn) left.inside = false;
        return true;
    }
    return false;
}

// Touches that were under way when the window lost focus may still end, or never: either way
// no button is clicked by them.
void Buttons::cancelPresses() {
    for (const auto& btn : buttons) btn->cancel();
}

} // namespace kv
