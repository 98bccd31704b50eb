#include "platform/core/Error.h"

#include <emscripten.h>

#include <sstream>
#include <vector>

namespace kv {

namespace {
constexpr int kMaxFrames = 48;
constexpr int kMaxBytes = 16 << 10;
} // namespace

// The browser's own stack, less the frames of the JavaScript that reads it: everything up to
// this function's frame goes.
std::string captureStackTrace(int skip) {
    std::vector<char> text(kMaxBytes);
    emscripten_get_callstack(EM_LOG_C_STACK | EM_LOG_NO_PATHS, text.data(), kMaxBytes);
    std::istringstream lines(text.data());
    std::vector<std::string> frames;
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 3, "at ") != 0) continue;
        frames.push_back(line.substr(start + 3));
    }
    size_t first = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].find("captureStackTrace") != std::string::npos) first = i + 1;
    first += static_cast<size_t>(skip);
    std::string trace;
    for (size_t i = first; i < frames.size() && i < first + kMaxFrames; ++i) {
        if (!trace.empty()) trace += '\n';
        trace += frames[i];
    }
    return trace;
}

} // namespace kv
