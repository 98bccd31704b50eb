#include "game/leaderboard/Leaderboard.h"

#include "game/leaderboard/Names.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr size_t kMadeUpPlayers = 50;
constexpr double kSmallest = 75;
constexpr double kLargest = 325;

std::vector<std::string> splitNames(std::string_view list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (true) {
        const size_t end = list.find('`', start);
        names.emplace_back(list.substr(start, end - start));
        if (end == std::string_view::npos) return names;
        start = end + 1;
    }
}
} // namespace

Leaderboard::Leaderboard(LeaderboardState& state, const World& worldRef, bool& wumstsRef, Random& randomRef)
    : s(state), world(worldRef), wumsts(wumstsRef), random(randomRef) {}

void Leaderboard::buildNames() {
    s.fake_names = splitNames(builtInNames());
    s.fake_top.clear();
    while (s.fake_top.size() < kMadeUpPlayers && !s.fake_names.empty()) {
        const auto pick = static_cast<size_t>(random.next() * static_cast<double>(s.fake_names.size()));
        auto entry = std::make_shared<LeaderEntry>();
        entry->n = std::move(s.fake_names[pick]);
        s.fake_names.erase(s.fake_names.begin() + static_cast<std::ptrdiff_t>(pick));
        // The power crowds most made-up players near the smallest size, with a few big ones.
        entry->v = kSmallest + std::pow(random.next(), 2.3) * (kLargest - kSmallest);
        entry->cv = static_cast<int>(random.next() * 8);
        s.fake_top.push_back(std::move(entry));
    }
    s.fake_me = std::make_shared<LeaderEntry>();
    s.fake_top.push_back(s.fake_me);
}

// The first update of a match may come up to 1800 ms after the start (the period runs on from
// the match before), so the starting rank has to fit a total below 500 by itself.
void Leaderboard::startMatch() {
    s.snake_count = 500 + static_cast<int>(std::floor(random.next() * 32 - 16));
    s.rank = std::min(500, s.snake_count);
}

void Leaderboard::joinPlayer(const std::string& nick) {
    s.fake_me->n = nick;
    s.fake_me->cv = static_cast<int>(random.next() * 9);
}

void Leaderboard::reset() {
    s.rank = 0;
    s.snake_count = 0;
    s.highscore_count = 0;
    s.highscore_changed = true;
}

void Leaderboard::update(std::optional<double> playerSize) {
    driftTotal();
    driftEntries();
    if (playerSize) s.fake_me->v = *playerSize;
    sortBySize();
    rankPlayer();
    writeLines();
    wumsts = true;
}

// The total wanders by single steps but is pushed back once it strays 30 from 500.
void Leaderboard::driftTotal() {
    if (random.next() >= 0.33) return;
    if (s.snake_count < 470) {
        ++s.snake_count;
    } else if (s.snake_count > 530) {
        --s.snake_count;
    } else {
        s.snake_count += random.next() < 0.5 ? 1 : -1;
    }
    s.rank = std::min(s.rank, s.snake_count);
}

// Made-up players grow and shrink as slowly as a real snake of their size would.
void Leaderboard::driftEntries() {
    for (const auto& entry : s.fake_top) {
        if (entry == s.fake_me) continue;
        entry->v += world.growthFactor(entry->v) * (random.next() - 0.5);
        entry->v = std::clamp(entry->v, kSmallest, kLargest);
    }
}

// Smallest first. Between passes the order hardly changes, so an insertion pass is all it takes,
// keeps equal sizes in their order and needs no buffer.
void Leaderboard::sortBySize() {
    auto& list = s.fake_top;
    for (size_t i = 1; i < list.size(); ++i) {
        auto entry = std::move(list[i]);
        size_t j = i;
        for (; j > 0 && list[j - 1]->v > entry->v; --j) list[j] = std::move(list[j - 1]);
        list[j] = std::move(entry);
    }
}

// Above the smallest made-up player the rank is the place in the list. Below it, the player is
// spread over the crowd beneath the board by how far it still is from the smallest made-up size:
// rank 51 at that size, the whole total at no size at all.
void Leaderboard::rankPlayer() {
    const auto& list = s.fake_top;
    const auto size = static_cast<int>(list.size());
    const auto index = static_cast<int>(std::find(list.begin(), list.end(), s.fake_me) - list.begin());
    if (index > 0) {
        s.rank = size - index;
        return;
    }
    // Made-up players can all drift above the smallest size; a player behind all of them is then
    // still behind all of them, not ahead.
    const double behind = std::clamp(1 - s.fake_me->v / kSmallest, 0.0, 1.0);
    s.rank = size + static_cast<int>(std::floor((s.snake_count - size) * behind));
}

void Leaderboard::writeLines() {
    const auto& list = s.fake_top;
    s.highscore_count = std::min(LeaderboardState::kLines, list.size());
    for (size_t n = 1; n <= s.highscore_count; ++n) {
        const LeaderEntry& entry = *list[list.size() - n];
        LeaderLine& line = s.highscore_lines[n - 1];
        // A char, not "#": with a literal here GCC 12 at -O3 warns (-Wrestrict) that the copy
        // inside operator+ may overlap itself. It cannot; it is that version's false positive.
        line.place = '#' + std::to_string(n);
        line.name = entry.n;
        const double whole = std::floor(entry.v);
        line.score = std::to_string(world.lengthScore(static_cast<int>(whole), entry.v - whole));
        line.cv = entry.cv;
        line.alpha = &entry == s.fake_me.get() ? 1 : 0.9;
    }
    s.highscore_changed = true;
}

} // namespace kv
