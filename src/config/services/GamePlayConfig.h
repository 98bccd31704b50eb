#pragma once

#include <nlohmann/json.hpp>

namespace kv {

class Settings;

// The configuration record of this build, handed to the services facade at start: the game id,
// the version, the notification schedule, and the store package id and every account id and key,
// which come from the settings file under their own names (the built-in record has none).
nlohmann::json gamePlayConfig(const Settings& settings);

// Gives the keys the facade needs a value when the record lacks them, logging a warning for the
// ones a release must set.
void fillConfigDefaults(nlohmann::json& config);

} // namespace kv
