#pragma once

#include "platform/services/ScriptedDialogs.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace kv {

class Main;
class Logic;

// A JSON picture of the game state, keyed by the game's own field names.
nlohmann::json dumpState(Main& main);
// Every dialog shown, oldest first: title, message, buttons and the label answered.
nlohmann::json dumpDialogs(const std::vector<ScriptedDialogs::Shown>& shown);

} // namespace kv
