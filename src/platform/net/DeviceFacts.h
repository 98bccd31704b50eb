#pragma once

#include <optional>
#include <string>

namespace kv {

// The machine's maker and model joined by a blank ("LENOVO 20XW0055GE"), from the firmware's
// DMI tables; none when the system does not say.
std::optional<std::string> deviceModel();
// The system and its version: "Linux " and the kernel release, or "Android " and the Android
// version on Android; none when the system does not say.
std::optional<std::string> deviceOS();

} // namespace kv
