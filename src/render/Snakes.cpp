#include "render/Renderer.h"

#include "render/Glyphs.h"

namespace kv {

// Names of all snakes under all bodies; the oldest snake first, so the newest lies on top.
void Renderer::drawSnakes() {
    d.snake_batch->reset();
    d.snake_add_batch->reset();
    for (int i = static_cast<int>(w.snakes.size()) - 1; i >= 0; --i) {
        Snake& s = *w.snakes[static_cast<size_t>(i)];
        s.iiv = false;
        for (int p = static_cast<int>(s.pts.size()) - 1; p >= 0 && !s.iiv; --p) {
            const SnakePoint& point = *s.pts[static_cast<size_t>(p)];
            s.iiv = inBodyBox(point.xx + point.fx, point.yy + point.fy);
        }
        // Only a body that is drawn this frame moves its spacing on, and whether it is drawn is
        // known only here, after the step has moved its points.
        if (s.iiv) World::easeSpacing(s);
        drawName(s);
    }
    for (int i = static_cast<int>(w.snakes.size()) - 1; i >= 0; --i) {
        Snake& s = *w.snakes[static_cast<size_t>(i)];
        if (s.iiv) drawBody(s);
    }
}

// The name sits under the head, shown while its anchor is near the view.
void Renderer::drawName(const Snake& s) {
    if (s.na <= 0) return;
    double ax = s.xx, ay = s.yy + 30 + 13 * s.sc;
    if (ax < d.bpx1 - 100 || ax > d.bpx2 + 100 || ay < d.bpy1 || ay > d.bpy2) return;
    t.glyphs.drawText(s.nick, *d.snake_batch, ax, ay, 16, s.cs, 0.8 * s.na * (1 - s.dead_amt), 1);
}

} // namespace kv
