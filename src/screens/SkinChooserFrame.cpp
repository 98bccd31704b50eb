#include "game/Logic.h"
#include "screens/LayerFade.h"

#include <cmath>

namespace kv {

namespace {

void setChooserButtons(Logic& g, bool enabled) { switchButtons({g.prevskinbtn, g.nextskinbtn, g.skinokbtn}, enabled); }

// The end of the fade-out. The menu's return has already removed the preview; this reset clears
// what is left, unless a match has been started from the menu while the controls were still
// fading, whose world it would otherwise take away.
void closeChooser(Logic& g) {
    g.cska = 0;
    if (g.skin_layer) g.skin_layer->visible = false;
    setChooserButtons(g, false);
    g.ending_skin = false;
    g.choosing_skin = false;
    if (g.stats_layer) g.stats_layer->visible = true;
    if (!g.single_player) g.resetGame();
}

} // namespace

// Fade-in and fade-out take 100 ticks each. OK during the fade-in fades out from the opacity
// reached.
void Logic::fadeSkinChooser() {
    fadeLayer(cska, choosing_skin, ending_skin, skin_layer.get(), vfr / 100,
              {.shown = [this] { setChooserButtons(*this, true); },
               .gone = [this] { closeChooser(*this); }});
}

// The preview's body waves, strongest at the tail and still at the head, and the view slides
// back by the frame's ticks: the camera then puts it back beside the head, so the arena moves
// left under a preview that seems to swim.
void Logic::wavePreview() {
    const double base = gameRadius / 2;
    const double phase = fr / 19;
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        auto& pts = snakes[static_cast<size_t>(i)]->pts;
        const double n = static_cast<double>(pts.size());
        for (size_t j = 0; j < pts.size(); ++j) {
            const double k = static_cast<double>(j);
            pts[j]->yy = base + std::cos(k / 4 + phase) * 15 * (1 - k / n);
        }
    }
    view_xx -= vfr;
}

} // namespace kv
