#include "platform/display/SoftwareGl.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kv {

namespace {
// Mesa's llvmpipe takes at most 32; past 16 the tiles of a 1080p frame run out before the threads.
constexpr unsigned kMaxSoftwareGlThreads = 16;
} // namespace

bool softwareRenderer(std::string_view renderer) {
    return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
}

int samplesFor(std::string_view renderer, int wanted) {
    if (wanted <= 0 || softwareRenderer(renderer)) return 0;
    return wanted;
}

unsigned softwareGlThreads(unsigned processors) {
    return std::clamp(processors > 1 ? processors - 1 : 1u, 1u, kMaxSoftwareGlThreads);
}

void capSoftwareGlThreads(unsigned processors) {
    setenv("LP_NUM_THREADS", std::to_string(softwareGlThreads(processors)).c_str(), 0);
}

} // namespace kv
