#include "screens/LayerFade.h"

#include <algorithm>

namespace kv {

// The fade-out only starts moving from a value above 0, and ends the screen at 0 or below; the
// fade-in shows the layer from 0 and stops exactly at 1.
void fadeLayer(double& alpha, bool open, bool closing, Sprite* layer, double by, const FadeSteps& steps) {
    if (closing) {
        if (alpha == 1) steps.leaving();
        if (alpha != 0) alpha -= by;
        if (alpha <= 0) steps.gone();
    } else if (open && alpha != 1) {
        if (alpha == 0) {
            if (layer) {
                layer->alpha = 0;
                layer->visible = true;
            }
            steps.shown();
        }
        alpha = std::min(1.0, alpha + by);
        if (alpha == 1) steps.full();
    } else {
        return;
    }
    steps.each(alpha);
    if (layer) layer->alpha = alpha;
}

} // namespace kv
