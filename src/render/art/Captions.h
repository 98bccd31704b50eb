#pragma once

#include <string_view>

namespace kv {

// The texts painted into pictures: the three control modes of the settings screen, the
// move-controls button and the menu's four buttons.
enum class Caption { ArrowMode, ClassicMode, JoystickMode, MoveControls, Play, ChangeSkin, Privacy, Settings };

// The caption in the player's language (two-letter code); English for any language without one.
std::string_view caption(Caption which, std::string_view lang);

} // namespace kv
