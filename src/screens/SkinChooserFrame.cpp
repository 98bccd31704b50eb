#include "screens/LayerFade.h"
#include "screens/SkinChooser.h"

#include <cmath>

namespace kv {

void SkinChooser::setChooserButtons(bool enabled) { switchButtons({prevskinbtn, nextskinbtn, skinokbtn}, enabled); }

// The end of the fade-out. The menu's return has already removed the preview; this reset clears
// what is left, unless a match has been started from the menu while the controls were still
// fading, whose world it would otherwise take away.
void SkinChooser::closeChooser() {
    cska = 0;
    DisplayState& d = links_.display;
    if (d.skin_layer) d.skin_layer->visible = false;
    setChooserButtons(false);
    links_.ending_skin = false;
    links_.choosing_skin = false;
    if (d.stats_layer) d.stats_layer->visible = true;
    if (!links_.single_player) links_.resetGame();
}

// Fade-in and fade-out take 100 ticks each. OK during the fade-in fades out from the opacity
// reached.
void SkinChooser::fadeSkinChooser() {
    fadeLayer(cska, links_.choosing_skin, links_.ending_skin, links_.display.skin_layer.get(), links_.vfr / 100,
              {.shown = [this] { setChooserButtons(true); }, .gone = [this] { closeChooser(); }});
}

// The preview's body waves, strongest at the tail and still at the head, and the view slides
// back by the frame's ticks: the camera then puts it back beside the head, so the arena moves
// left under a preview that seems to swim.
void SkinChooser::wavePreview() {
    const double base = links_.state.gameRadius / 2;
    const double phase = links_.fr / 19;
    auto& snakes = links_.state.snakes;
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        auto& pts = snakes[static_cast<size_t>(i)]->pts;
        const double n = static_cast<double>(pts.size());
        for (size_t j = 0; j < pts.size(); ++j) {
            const double k = static_cast<double>(j);
            pts[j]->yy = base + std::cos(k / 4 + phase) * 15 * (1 - k / n);
        }
    }
    links_.display.view_xx -= links_.vfr;
}

} // namespace kv
