#include "game/Logic.h"

#include <cmath>

namespace kv {

// One displayed frame of the world: camera, snakes, the arena's border.
void Logic::redraw() {
    if (snake) {
        renderer.cameraStep();
        food.showBatches();
    }
    if (!snake_batch) return;
    drawArrows();
    food.rebuildBatches();
    drawSnakes();
    renderer.drawBorder();
    drawHud();
}

// The length and rank lines once asked for and a rank is known; the leaderboard when it changed.
void Logic::drawHud() {
    if (!glyphs.ready()) return;
    if (wumsts && length_batch && snake) drawLengthLines(glyphs, *length_batch, wumsts, lang, world.lengthScore(*snake), rank, snake_count);
    if (highscore_changed && highscore_batch) {
        drawLeaderboardLines(glyphs, *highscore_batch, {highscore_lines.data(), highscore_count}, skins);
        highscore_changed = false;
    }
}

// Arrows under the player's fingers, in screen units around the centre: a held arrow points away
// from the centre, a lifted one flies outward along the way it was heading and fades.
void Logic::drawArrows() {
    if (controls.finger_count > 0 && (!snake || snake->dead)) controls.finger_count = 0;
    if (controls.finger_count == 0) {
        if (controls.had_fingers) {
            arrow_batch->reset();
            arrow_add_batch->reset();
            controls.had_fingers = false;
        }
        return;
    }
    arrow_batch->reset();
    arrow_add_batch->reset();
    controls.had_fingers = true;
    if (!arrow_ii || !arrow_add_ii) return;
    for (int i = 0; i < controls.finger_count; ++i) drawArrow(*controls.fingers[static_cast<size_t>(i)]);
}

void Logic::drawArrow(Finger& f) {
    double ease = std::abs(f.xx - f.rx) + std::abs(f.yy - f.ry) < 40 ? 0.2 : 0.6;
    f.rx += (f.xx - f.rx) * ease;
    f.ry += (f.yy - f.ry) * ease;
    double x = f.rx, y = f.ry, rotation = std::atan2(f.ry, f.rx);
    if (f.dead) {
        double d = std::pow(f.dead_fr, 2.5);
        x += f.avx * d * 260;
        y += f.avy * d * 260;
        rotation = twang;
    }
    double scale = 0.5 + 0.25 * f.accel_a;
    for (Image* image : {arrow_ii.get(), arrow_add_ii.get()}) {
        image->x = x;
        image->y = y;
        image->rotation = rotation;
        image->scaleX = image->scaleY = scale;
        image->color = snake->arrow_color;
    }
    arrow_ii->alpha = f.a;
    arrow_batch->addImage(*arrow_ii);
    if (f.accel_a > 0) {
        arrow_add_ii->alpha = f.a * f.accel_a * (0.5 + 0.5 * std::cos(f.accel_fr));
        arrow_add_batch->addImage(*arrow_add_ii);
    }
}

// Names of all snakes under all bodies; the oldest snake first, so the newest lies on top.
void Logic::drawSnakes() {
    snake_batch->reset();
    snake_add_batch->reset();
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        Snake& s = *snakes[static_cast<size_t>(i)];
        s.iiv = false;
        for (int p = static_cast<int>(s.pts.size()) - 1; p >= 0 && !s.iiv; --p) {
            const SnakePoint& point = *s.pts[static_cast<size_t>(p)];
            s.iiv = renderer.inBodyBox(point.xx + point.fx, point.yy + point.fy);
        }
        // Only a body that is drawn this frame moves its spacing on, and whether it is drawn is
        // known only here, after the step has moved its points.
        if (s.iiv) World::easeSpacing(s);
        drawName(s);
    }
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        Snake& s = *snakes[static_cast<size_t>(i)];
        if (s.iiv) renderer.drawBody(s);
    }
}

// The name sits under the head, shown while its anchor is near the view.
void Logic::drawName(const Snake& s) {
    if (s.na <= 0 || !drawText) return;
    double ax = s.xx, ay = s.yy + 30 + 13 * s.sc;
    if (ax < bpx1 - 100 || ax > bpx2 + 100 || ay < bpy1 || ay > bpy2) return;
    drawText(s.nick, *snake_batch, ax, ay, 16, s.cs, 0.8 * s.na * (1 - s.dead_amt));
}

} // namespace kv
