#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kv {

// One leaderboard entry: a made-up player or the player's own.
struct LeaderEntry {
    std::string n; // name
    double v = 0;  // size in body points (75 to 325 for made-up players)
    int cv = 0;    // colour number of the palette
};

// One of the ten leaderboard lines as the renderer writes it into highscore_batch.
struct LeaderLine {
    std::string place; // "#1" .. "#10"
    std::string name;
    std::string score; // the entry's length as shown
    int cv = 0;        // colour number of the palette
    double alpha = 0.9;
};

// The made-up crowd of a match: the leaderboard, the player's rank among a wandering total, and
// the names left over for computer snakes. Held by the controller under these field names.
struct LeaderboardState {
    static constexpr size_t kLines = 10;

    // Made-up players and the player's own entry, sorted by size at every update (largest last).
    // Built once for the whole run; a new match does not rebuild it.
    std::vector<std::shared_ptr<LeaderEntry>> fake_top;
    std::shared_ptr<LeaderEntry> fake_me; // also in fake_top
    int rank = 0;        // 1 = best; 0 when no match runs
    int snake_count = 0; // the shown total; 0 when no match runs
    // The names the leaderboard did not take: computer snakes are named from these only, so no
    // computer snake bears the name of a leaderboard entry.
    std::vector<std::string> fake_names;

    // The lines of the largest entries, best first; highscore_count of them are in use.
    std::array<LeaderLine, kLines> highscore_lines;
    size_t highscore_count = 0;
    // Set whenever the lines change (or are cleared); the renderer redraws and clears it.
    bool highscore_changed = false;
};

} // namespace kv
