#include "game/Logic.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

namespace {


struct EndWords {
    const char* finalLength;
    const char* newBest;
    const char* bestEver;
};

// The texts come without accents: the bitmap font has printable ASCII only.
EndWords endWords(const std::string& lang) {
    if (lang == "de") return {"Ihr Endergebnis war", "Das ist Ihre beste Ergebnis!", "Ihr bestes Ergebnis war"};
    if (lang == "es") return {"Su longitud final era", "Esa es su mejor resultado!", "Tu mejor resultado fue"};
    if (lang == "fr") return {"Votre longueur finale etait", "C'est votre meilleur score!", "Votre meilleure longueur etait"};
    if (lang == "pt") return {"O seu comprimento final foi", "Esta e a sua melhor pontuacao!", "Sua melhor comprimento era de"};
    return {"Your final length was", "That is your best score so far!", "Your best length ever was"};
}

// The player's snake at the arena centre with two points behind it, the oldest farthest.
void placePlayer(Logic& g, int skin) {
    const double a = g.stage.random.next() * WorldState::pi2;
    const double x = g.state.gameRadius, y = g.state.gameRadius;
    const double ux = std::cos(a), uy = std::sin(a);
    SnakePoints points;
    for (const double back : {84.0, 42.0})
        points.push_back(g.world.takePoint(x - ux * back, y - uy * back, -42 * ux, -42 * uy));

    g.state.snake = g.world.newSnake(1, x, y, skin, a, std::move(points));
    Snake& s = *g.state.snake;
    g.state.twang = a;
    s.nick = g.my_nick;
    s.wang = a;
    s.sp = g.state.normalSpeed1;
    s.spang = std::min(1.0, s.sp / g.state.spangdv);
    s.fam = 0;
    g.world.updateSize(s);
    s.sep = s.wsep;
    g.world.snl(s);
}

// A hundred tries at food in the square of side 1600 around the head; tries outside the arena
// are lost. Small pellets are far more frequent than large ones.
void scatterFood(Logic& g) {
    Random& random = g.stage.random;
    const double x = g.state.snake->xx, y = g.state.snake->yy;
    for (int n = 0; n < 100; ++n) {
        const int colour = static_cast<int>(random.next() * 9);
        const double fx = static_cast<int>(x + 1600 * (random.next() - 0.5));
        const double fy = static_cast<int>(y + 1600 * (random.next() - 0.5));
        const double dx = fx - g.state.gameRadius, dy = fy - g.state.gameRadius;
        if (dx * dx + dy * dy >= g.state.gameRadius98 * g.state.gameRadius98) continue;
        const double size = 2 + std::pow(random.next(), 2.5) * 14.5;
        g.world.setSector(g.world.newFood(fx, fy, size, false, colour));
    }
}

// The shown length, rounded down rather than towards zero.
double finalLength(const Logic& g, const Snake& s) {
    if (g.state.fpsls.empty()) return 0;
    const auto i = static_cast<size_t>(std::clamp(s.sct, 0, static_cast<int>(g.state.fpsls.size()) - 1));
    return std::floor((g.state.fpsls[i] + s.fam / g.state.fmlts[i] - 1) * 15 - 5);
}

// The second end line. A stored best that is not a number in canonical form means that no match
// has been finished yet, so this one is the best.
std::string bestLine(Logic& g, const EndWords& words) {
    const std::string stored = g.getSo("best_score");
    double best = 0;
    if (canonicalNumber(stored, best) && g.final_score <= best) return std::string(words.bestEver) + "  " + stored;
    g.saveSo("best_score", decimalText(g.final_score));
    g.saveBestScore(g.final_score);
    return words.newBest;
}

} // namespace

// The match set-up of the Play action. No match starts over a running one or while a death is
// pending (the menu is still coming back).
void Logic::startMatch() {
    logEvent("Play Game");
    if (playing || dead_mtm != kNoDeath) return;
    resetGame();
    world.useMatchConstants();
    world.playerDied = [this] { endSinglePlayer(); };

    playing = true;
    single_player = true;
    showControls();

    leaderboard.startMatch();
    my_nick = takeNickname();
    const int skin = storedSkin();
    placePlayer(*this, skin);
    scatterFood(*this);
    leaderboard.joinPlayer(my_nick);
    showGame();
}

void Logic::showGame() {
    showMinimap();
    jcfr = 0;
    startMusic();
}

// The player's snake has died: the result goes onto the still transparent menu, a new best is
// kept, and the menu returns 1600 ms from now (frame stage 13).
void Logic::endSinglePlayer() {
    showFullscreenAd("interlevel");
    stopMusic();
    shrinkLogo();
    clearEndTexts();

    final_score = finalLength(*this, *state.snake);

    const EndWords words = endWords(lang);
    final_text_line1 = std::string(words.finalLength) + " " + decimalText(final_score) + "!";
    drawEndText(final_text_line1, -121, 24, 1);
    final_text_line2 = bestLine(*this, words);
    logEvent("End Game");
    drawEndText(final_text_line2, -84, 20, 0.5);

    dead_mtm = currentTime;
    want_ad = true;

    if (display.login_layer) {
        display.login_layer->alpha = 0;
        display.login_layer->visible = true;
    }
    prepareMenuReturn();
}

// Empties the world and the match state. The match constants, the length tables and the pool of
// points stay as they are.
void Logic::resetGame() {
    food.clear();
    if (display.snake_batch) display.snake_batch->reset();
    if (display.snake_add_batch) display.snake_add_batch->reset();
    leaderboard.reset();
    clearHud();

    state.snake_wmd = false;
    clearControls();

    world.emptyWorld();

    playing = false;
    single_player = false;
    state.gsc = 1.01;
}

} // namespace kv
