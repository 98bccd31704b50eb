#include "game/Logic.h"
#include "screens/TouchSteps.h"

namespace kv {

namespace {
constexpr int kFramesBeforeInput = 8;

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Newest button first, so that among regions made now the oldest button ends up last and wins.
// Hidden buttons count: only disabling takes a button out of hit testing.
void refreshRegions(Logic& g) {
    for (int i = static_cast<int>(g.buttons.size()) - 1; i >= 0; --i) {
        Button& btn = *g.buttons[i];
        if (btn.disabled || !btn.ii) continue;
        g.setTouchRegion(btn, grown(btn.ii->bounds(nullptr), btn.touch_padding));
    }
}

bool hitButton(Logic& g, int64_t id, double x, double y) {
    for (int i = static_cast<int>(g.touch_regions.size()) - 1; i >= 0; --i) {
        TouchRegion& region = g.touch_regions[i];
        if (!region.r.contains(x, y)) continue;
        region.id = id;
        region.inside = true;
        region.tgo->touchDown();
        return true;
    }
    return false;
}

// A region keeps the id of its last press; ids may come back for later touches, so only a
// region whose button is still down belongs to this touch.
bool pressedBy(const TouchRegion& region, int64_t id) { return region.id == id && region.tgo->down; }
} // namespace

void Logic::onTouchBegin(const StageTouch& t) { startTouch(t.id, unitsX(t.x), unitsY(t.y)); }
void Logic::onTouchMove(const StageTouch& t) { trackTouch(t.id, unitsX(t.x), unitsY(t.y)); }
void Logic::onTouchEnd(const StageTouch& t) { endTouch(t.id, unitsX(t.x), unitsY(t.y)); }

void Logic::startTouch(int64_t id, double x, double y) {
    if (ccfr < kFramesBeforeInput) return;
    if (steering::preempt(*this, id, x, y)) return;
    if (!steering::admitTouch(*this)) return;
    steering::startSteering(*this, id, x, y);
    refreshRegions(*this);
    if (hitButton(*this, id, x, y)) return;
    unhandledInputDown(x, y);
}

void Logic::trackTouch(int64_t id, double x, double y) {
    if (!steering::moveSteering(*this, id, x, y)) return;
    for (int i = static_cast<int>(touch_regions.size()) - 1; i >= 0; --i) {
        TouchRegion& region = touch_regions[i];
        if (!pressedBy(region, id)) continue;
        region.inside = region.r.contains(x, y);
        region.tgo->touchMove(region);
    }
}

// Touches that were under way when the window lost focus may still end, or never: either way
// no button is clicked by them.
void Logic::cancelPresses() {
    for (const auto& btn : buttons) btn->cancel();
}

void Logic::endTouch(int64_t id, double x, double y) {
    if (!steering::endSteering(*this, id)) return;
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
        return;
    }
    unhandledInputUp(x, y);
}

} // namespace kv
