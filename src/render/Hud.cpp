#include "render/Renderer.h"

#include "game/leaderboard/LeaderboardState.h"
#include "render/Glyphs.h"

namespace kv {

// The length and rank lines once asked for and a rank is known; the leaderboard when it changed.
void Renderer::drawHud() {
    if (!t.glyphs.ready()) return;
    LeaderboardState& board = t.board;
    if (w.wumsts && img.length_batch && w.snake)
        drawLengthLines(t.glyphs, *img.length_batch, w.wumsts, t.lang, world.lengthScore(*w.snake), board.rank,
                        board.snake_count);
    if (board.highscore_changed && img.highscore_batch) {
        drawLeaderboardLines(t.glyphs, *img.highscore_batch, {board.highscore_lines.data(), board.highscore_count},
                             t.skins);
        board.highscore_changed = false;
    }
}

} // namespace kv
