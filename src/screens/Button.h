#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class Bitmap;
class Buttons;
struct Button;

// Where a button can be hit, in logical units of the top-left frame. Edges count as inside.
struct TouchRegion {
    Button* tgo = nullptr;
    Rect r;
    std::optional<int64_t> id; // the touch that last pressed it
    bool inside = false;       // whether that touch's latest position lies in r
};

// A tappable control. Screens set `ii` and `layer` (and `touch_padding`, `clicked` where wanted),
// add `ii` to `layer` and hand the record to Buttons::makeBtn, which links it to the screens' buttons.
struct Button {
    std::shared_ptr<Node> ii;     // hit area, and the tinted node unless `colorable` is set
    std::shared_ptr<Sprite> layer;
    std::function<void()> clicked = [] {};
    double touch_padding = 0;
    bool disabled = false;
    bool down = false;
    double uv = 1;  // brightness of the pressed look now
    double wuv = 1; // brightness it moves toward
    std::optional<std::vector<std::shared_ptr<Image>>> colorable;

    // Parts of a text button (Buttons::makeTextBtn).
    std::shared_ptr<Sprite> holder; // screens place the button by moving this
    std::shared_ptr<Image> up1;     // the pill, the only tinted part
    std::shared_ptr<QuadBatch> text_qb;
    std::shared_ptr<Texture> txr;
    std::shared_ptr<Bitmap> bm;

    // A press begins: the pressed look starts to darken it.
    void touchDown();
    // The press moves in or out of its region.
    void touchMove(const TouchRegion& region);
    // The press ends; inside its region it clicks.
    void touchUp(const TouchRegion& region);
    // Takes taps again; its region returns with the next touch.
    void enable();
    // Also ends a press in progress: once its region is gone the press would never be released.
    void disable();
    // Ends a press in progress without its action, as when the window loses focus mid-press.
    void cancel();

    Buttons* owner = nullptr; // set by makeBtn
};

// The look and size of a text button; the defaults are the green pill of the screens.
struct TextButtonStyle {
    uint32_t text_colour = 0xFFFFFF;
    double text_size = 21;
    uint32_t top_colour = 0x76DCA1;
    uint32_t bottom_colour = 0x387155;
    double height = 52;
    double side_margin = 35;
    double label_offset = 0;
};

// Enables or disables each of the buttons that exists.
inline void switchButtons(std::initializer_list<std::shared_ptr<Button>> buttons, bool enabled) {
    for (const auto& btn : buttons) {
        if (!btn) continue;
        if (enabled)
            btn->enable();
        else
            btn->disable();
    }
}

} // namespace kv
