#pragma once

#include <nlohmann/json.hpp>

namespace kv {

class Main;
class Logic;

// A JSON picture of the game state, keyed by the game's own field names.
nlohmann::json dumpState(Main& main);

} // namespace kv
