#pragma once

#include "screens/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

// The buttons of every screen: their records, where each can be hit, the pressed look, and the
// buttons' share of each touch. Positions are logical units of the top-left frame.
class Buttons {
public:
    // Reads the frame's ticks for the pressed look.
    explicit Buttons(const double& vfr) : vfr_(vfr) {}
    Buttons(const Buttons&) = delete;
    Buttons& operator=(const Buttons&) = delete;

    std::vector<std::shared_ptr<Button>> buttons; // creation order
    std::vector<Button*> down_btns;               // pressed look changing or held
    std::vector<TouchRegion> touch_regions;       // at most one per button
    // Texels a unit of the text buttons' labels (at least two): the art scale, set with the art.
    int label_detail = 2;

    // Links a button record that a screen has made (ii set and added to its layer).
    void makeBtn(const std::shared_ptr<Button>& btn);
    // A button over a new image of `picture`, scaled, added to `layer` at its origin.
    std::shared_ptr<Button> makeImageBtn(const std::shared_ptr<Sprite>& layer, const TextureRegion& picture,
                                         double scale);
    // A pill with a centred label, added to `layer`; screens place it by moving btn->holder.
    void makeTextBtn(const std::shared_ptr<Button>& btn, const std::shared_ptr<Sprite>& layer,
                     const std::string& text, const TextButtonStyle& style = {});
    // Sets where the button can be hit, making its region when it has none.
    void setTouchRegion(Button& btn, const Rect& r);
    // Takes the button out of hit testing.
    void clearTouchRegion(const Button& btn);
    // A touch begins: the regions follow the buttons, and the topmost one hit is pressed. True
    // when a button took the touch.
    bool pressAt(int64_t id, double x, double y);
    // The touch moves: the buttons it presses learn whether it is still inside.
    void moveAt(int64_t id, double x, double y);
    // The touch ends: a press it ends inside its region clicks. True when one did.
    bool releaseAt(int64_t id, double x, double y);
    // Focus loss: every press in progress ends without its action.
    void cancelPresses();
    // Frame step: pressed buttons darken and released ones brighten back.
    void shadePressedButtons();

private:
    const double& vfr_;
};

} // namespace kv
