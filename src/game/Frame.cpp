#include "game/Logic.h"

#include "platform/display/Sprite.h"

#include <cmath>

namespace kv {

// One displayed frame. A stage that ends the frame ends it before anything is redrawn.
void Logic::onFrame() {
    if (ccfr != 8) ccfr += 1;
    advanceClock();
    controls.animateControls();
    menu.pulseBadge();
    fadeScreens();
    flushSoIfDue();
    if (rendering_paused) return;
    if (choosing_skin) chooser.wavePreview();
    external_oef();
    buttons.shadePressedButtons();
    if (jcfr != 1) menu.trimNickname();
    fadeMenuOut();
    if (jcfr < 1) menu.turnSpinner();
    returnToMenu();
    fadeName();
    if (!choosing_skin) stepWorld();
    animateFood();
    vfr = 0;
    vfrb = 0;
    redraw();
}

void Logic::redraw() {
    if (state.snake) {
        renderer.cameraStep();
        food.showBatches();
    }
    if (!display.snake_batch) return;
    controls.easeArrows();
    renderer.drawArrows();
    food.rebuildBatches();
    renderer.drawSnakes();
    renderer.drawBorder();
    renderer.drawHud();
}

// The menu zooms away while a match or the skin preview starts.
void Logic::fadeMenuOut() {
    if (!playing || jcfr >= 1 || dead_mtm != kNoDeath) return;
    jcfr += vfr / 100;
    if (choosing_skin) jcfr += vfr / 90;
    if (jcfr >= 1) {
        jcfr = 1;
        if (display.login_layer) display.login_layer->visible = false;
        settings.nicknameOnOverlay(false);
    }
    menu.setMenuLook(1 + jcfr * jcfr * jcfr, 1 - jcfr);
}

// After a death the hooks run once, then the menu zooms back in and the world is reset.
void Logic::returnToMenu() {
    if (dead_mtm == kNoDeath || currentTime - dead_mtm <= 1600) return;
    if (!choosing_skin && want_ad) {
        want_ad = false;
        showAd();
        reportScore(single_player, final_score);
    }
    jcfr -= vfrb / 280.0;
    if (choosing_skin) jcfr -= vfrb / 120.0;
    if (jcfr <= 0) {
        jcfr = 0;
        dead_mtm = kNoDeath;
        playing = false;
        if (choosing_skin || single_player) resetGame();
    }
    menu.setMenuLook(1 + 0.5 * std::pow(jcfr, 1.5), 1 - jcfr);
}

bool Logic::periodDue(double& lastRun, double period) {
    if (currentTime - lastRun <= period) return false;
    lastRun = currentTime;
    return true;
}

void Logic::fadeName() { world.fadeName(); }

// In a match the player steers, the periodic passes run and speeds follow the boost; then every
// snake moves (and, in a match, is tested for collisions inside its step).
void Logic::stepWorld() {
    if (single_player) {
        world.steerPlayer();
        food.regenerate();
        if (periodDue(lcfsbtm, 1500)) bots.removeFar();
        if (periodDue(lfhsutm, 1800))
            leaderboard.update(state.snake ? std::optional<double>(state.snake->sct + state.snake->fam) : std::nullopt);
        if (periodDue(lspfmtm, 100)) everyHundredMs();
        world.updateSpeeds();
    }
    world.stepSnakes();
}

void Logic::everyHundredMs() {
    food.cull();
    for (int i = static_cast<int>(state.snakes.size()) - 1; i >= 0; --i) {
        const auto& s = state.snakes[i];
        if (s->dead) continue;
        food.eat(s);
        world.boostCost(*s);
    }
    bots.birth();
    bots.steer();
    if (autopilot && state.snake) bots.autopilot(*state.snake);
}

void Logic::animateFood() { food.animate(); }

// The skin chooser fades before the settings screen, which lies above it.
void Logic::fadeScreens() {
    chooser.fadeSkinChooser();
    settings.fadeSettings();
}

} // namespace kv
