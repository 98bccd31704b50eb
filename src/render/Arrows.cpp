#include "render/Renderer.h"

#include "screens/ControlsState.h"

#include <cmath>

namespace kv {

// Arrows under the player's fingers, in screen units around the centre, where the controls eased
// them this frame: a held arrow points away from the centre, a lifted one flies outward along the
// way it was heading and fades.
void Renderer::drawArrows() {
    ControlsState& c = t.controls;
    if (c.finger_count == 0) {
        if (c.had_fingers) {
            d.arrow_batch->reset();
            d.arrow_add_batch->reset();
            c.had_fingers = false;
        }
        return;
    }
    d.arrow_batch->reset();
    d.arrow_add_batch->reset();
    c.had_fingers = true;
    if (!img.arrow_ii || !img.arrow_add_ii) return;
    for (int i = 0; i < c.finger_count; ++i) drawArrow(*c.fingers[static_cast<size_t>(i)]);
}

void Renderer::drawArrow(const Finger& f) {
    double x = f.rx, y = f.ry, rotation = std::atan2(f.ry, f.rx);
    if (f.dead) {
        double flight = std::pow(f.dead_fr, 2.5);
        x += f.avx * flight * 260;
        y += f.avy * flight * 260;
        rotation = w.twang;
    }
    double scale = 0.5 + 0.25 * f.accel_a;
    for (Image* image : {img.arrow_ii.get(), img.arrow_add_ii.get()}) {
        image->x = x;
        image->y = y;
        image->rotation = rotation;
        image->scaleX = image->scaleY = scale;
        image->color = w.snake->arrow_color;
    }
    img.arrow_ii->alpha = f.a;
    d.arrow_batch->addImage(*img.arrow_ii);
    if (f.accel_a > 0) {
        img.arrow_add_ii->alpha = f.a * f.accel_a * (0.5 + 0.5 * std::cos(f.accel_fr));
        d.arrow_add_batch->addImage(*img.arrow_add_ii);
    }
}

} // namespace kv
