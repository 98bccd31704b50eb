#pragma once

#include "game/leaderboard/LeaderboardState.h"
#include "game/world/World.h"
#include "platform/core/Random.h"

#include <optional>
#include <string>

namespace kv {

// Builds the made-up leaderboard and moves it along during a match: the made-up sizes drift, the
// player's entry follows the player's snake, and the rank and the total are derived from them.
class Leaderboard {
public:
    // `world` gives the length tables; `wumsts` is the flag that asks for the length and rank
    // lines to be redrawn.
    Leaderboard(LeaderboardState& state, const World& world, bool& wumsts, Random& random);

    // Once, with the controller: splits the built-in names, gives 50 of them made-up sizes and
    // colours, appends the player's empty entry and keeps the other names for computer snakes.
    void buildNames();
    // At the start of a match, before anything else is drawn: rank 500 of a total near 500
    // (the total itself when that is below 500).
    void startMatch();
    // At the end of the match set-up: the player's entry takes the nickname and a colour.
    void joinPlayer(const std::string& nick);
    // With the world reset: no rank and no total until the next match; the list stays.
    void reset();
    // Every 1800 ms of a match. `playerSize` is the player's snake's points plus growth
    // (sct + fam), or none when there is no such snake, and the player's entry keeps its size.
    void update(std::optional<double> playerSize);

private:
    void driftTotal();
    void driftEntries();
    void sortBySize();
    void rankPlayer();
    void writeLines();

    LeaderboardState& s;
    const World& world;
    bool& wumsts;
    Random& random;
};

} // namespace kv
