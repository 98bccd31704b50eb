#pragma once

#include <string_view>

namespace kv {

// The made-up player names shown on the leaderboard and over computer snakes: 150 first and last
// names separated by '`'. One of them ends in a blank on purpose; names are used exactly as written.
std::string_view builtInNames();

} // namespace kv
