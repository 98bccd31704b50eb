#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class Bitmap;
class Logic;
struct Button;

// Where a button can be hit, in logical units of the top-left frame. Edges count as inside.
struct TouchRegion {
    Button* tgo = nullptr;
    Rect r;
    std::optional<int64_t> id; // the touch that last pressed it
    bool inside = false;       // whether that touch's latest position lies in r
};

// A tappable control. Screens set `ii` and `layer` (and `touch_padding`, `clicked` where wanted),
// add `ii` to `layer` and hand the record to Logic::makeBtn, which links it to the controller.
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

    // Parts of a text button (Logic::makeTextBtn).
    std::shared_ptr<Sprite> holder; // screens place the button by moving this
    std::shared_ptr<Image> up1;     // the pill, the only tinted part
    std::shared_ptr<QuadBatch> text_qb;
    std::shared_ptr<Texture> txr;
    std::shared_ptr<Bitmap> bm;

    void touchDown();
    void touchMove(const TouchRegion& region);
    void touchUp(const TouchRegion& region);
    void enable();
    // Also ends a press in progress: once its region is gone the press would never be released.
    void disable();
    // Ends a press in progress without its action, as when the window loses focus mid-press.
    void cancel();

    Logic* owner = nullptr; // set by makeBtn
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

} // namespace kv
