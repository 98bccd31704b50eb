/*
 * Turns the touches that Buttons matches to a button's region into its pressed look and, on a
 * release inside, its click.
 */
#include "screens/Button.h"

#include "screens/Buttons.h"

#include <algorithm>

namespace kv {

namespace {
constexpr double kPressed = 0.4;

// Lists a button once, however often it is pressed.
void track(Buttons* owner, Button* btn) {
    if (!owner) return;
    auto& list = owner->down_btns;
    if (std::find(list.begin(), list.end(), btn) == list.end()) list.push_back(btn);
}
} // namespace

void Button::touchDown() {
    // A second finger leaves a held button as it is, though pressAt has already given it the
    // region's id.
    if (disabled || down) return;
    down = true;
    wuv = kPressed;
    track(owner, this);
}

void Button::touchMove(const TouchRegion& region) {
    if (!down) return;
    wuv = region.inside ? kPressed : 1;
}

void Button::touchUp(const TouchRegion& region) {
    if (!down) return;
    down = false;
    // The action may disable buttons and so remove regions, this one included.
    const bool inside = region.inside;
    wuv = 1;
    if (inside) {
        // Even the briefest tap shows: brightness restarts at 0.4 and heads back to 1.
        uv = kPressed;
        clicked();
    }
}

void Button::enable() { disabled = false; }

void Button::disable() {
    if (disabled) return;
    disabled = true;
    cancel();
    if (owner) owner->clearTouchRegion(*this);
}

void Button::cancel() {
    down = false;
    wuv = 1;
}

} // namespace kv
