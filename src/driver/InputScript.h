#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

// One scripted event, applied before the frame it names.
struct ScriptEvent {
    enum class Kind { TouchBegin, TouchMove, TouchEnd, Text, Key, Background, Foreground, Dialog, Resize };
    long long frame = 0;
    Kind kind = Kind::Key;
    int64_t id = 0;      // touch point id
    float x = 0, y = 0;  // stage pixels
    int width = 0, height = 0; // the stage's new size in pixels
    std::string text;    // typed text, key name or dialog answer
};

// The sizes a scripted resize may ask for, in pixels along each side.
constexpr int kMinScriptSize = 64;
constexpr int kMaxScriptSize = 8192;

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses JSON lines (blank lines are skipped); events come back sorted by frame, in file order
// within a frame. A bad line throws a ScriptError naming its line number.
std::vector<ScriptEvent> parseInputScript(const std::string& text);

} // namespace kv
