#include "render/Renderer.h"

#include <cmath>

namespace kv {

// A dark band beyond the arena's edge, drawn only near it.
void Renderer::drawBorder() {
    if (!img.border_ii || std::abs(w.gameRadius - d.view_dist) >= 4000) return;
    double r = w.gameRadius, r98 = w.gameRadius98;
    for (int j = -2000; j <= 2000; j += 100) {
        double theta = d.view_ang + j / r;
        img.border_ii->x = r + std::cos(theta) * r98;
        img.border_ii->y = r + std::sin(theta) * r98;
        img.border_ii->rotation = theta;
        img.border_ii->scaleX = img.border_ii->scaleY = 20;
        d.snake_batch->addImage(*img.border_ii);
    }
}

} // namespace kv
