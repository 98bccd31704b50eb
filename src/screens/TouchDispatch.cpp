#include "screens/Controls.h"

namespace kv {

namespace {
constexpr int kFramesBeforeInput = 8;
} // namespace

void Controls::startTouch(int64_t id, double x, double y) {
    if (links_.ccfr < kFramesBeforeInput) return;
    if (preempt(id, x, y)) return;
    if (!admitTouch()) return;
    startSteering(id, x, y);
    if (links_.buttons.pressAt(id, x, y)) return;
    unhandledInputDown(x, y);
}

void Controls::trackTouch(int64_t id, double x, double y) {
    if (!moveSteering(id, x, y)) return;
    links_.buttons.moveAt(id, x, y);
}

void Controls::endTouch(int64_t id, double x, double y) {
    if (!endSteering(id)) return;
    if (links_.buttons.releaseAt(id, x, y)) return;
    unhandledInputUp(x, y);
}

} // namespace kv
