#include "platform/core/Error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace kv {

namespace {

constexpr int kMaxFrames = 48;

// "module(mangled+0x1f) [0x5612...]" -> "module(demangled+0x1f)": the bracketed address moves with
// every run, the symbol and offset do not.
std::string cleanFrame(const char* raw) {
    std::string frame(raw);
    if (auto bracket = frame.rfind(" ["); bracket != std::string::npos) frame.erase(bracket);
    auto open = frame.find('(');
    auto plus = frame.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return frame;
    std::string mangled = frame.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !plain) return frame;
    return frame.substr(0, open + 1) + plain.get() + frame.substr(plus);
}

} // namespace

std::string captureStackTrace(int skip) {
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, void (*)(void*)> names(backtrace_symbols(frames, count), std::free);
    std::string trace;
    // Frame 0 is this function itself.
    for (int i = 1 + skip; i < count; ++i) {
        if (!trace.empty()) trace += '\n';
        trace += names ? cleanFrame(names.get()[i]) : std::string("?");
    }
    return trace;
}

} // namespace kv
