/*
 * Picks a sample count from the renderer's name, and hands the driver a thread count, taken from
 * the processor count alone, through the environment.
 */
#include "platform/display/SoftwareGl.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kv {

bool softwareRenderer(std::string_view renderer) {
    return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
}

int samplesFor(std::string_view renderer, int wanted) {
    if (wanted <= 0 || softwareRenderer(renderer)) return 0;
    return wanted;
}

unsigned softwareGlThreadCap() {
#if defined(__SANITIZE_ADDRESS__)
    return 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 8;
#endif
#endif
    return 16;
}

// A count of 0 still gives 1 thread.
unsigned softwareGlThreads(unsigned processors) { return std::clamp(processors, 1u, softwareGlThreadCap()); }

void capSoftwareGlThreads(unsigned processors) {
    // The final 0 makes setenv keep a value that is already set.
    setenv("LP_NUM_THREADS", std::to_string(softwareGlThreads(processors)).c_str(), 0);
}

} // namespace kv
