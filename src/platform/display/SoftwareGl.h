#pragma once

#include <string_view>

namespace kv {

// Mesa's software rasterisers (llvmpipe, softpipe), told apart by their GL_RENDERER text. They
// draw on the processor: every sample of a multisampled frame is drawn, and the context starts
// one thread per processor unless told otherwise.
bool softwareRenderer(std::string_view renderer);

// The samples per pixel worth asking of `renderer` when `wanted` are wished for: none on a
// software rasteriser, where multisampling costs half the frame and the pictures' own soft
// borders already keep the edges smooth.
int samplesFor(std::string_view renderer, int wanted);

// The most rasteriser threads given: llvmpipe's own limit; 8 in the sanitizer builds, whose leak
// checker cannot stop a process with more at exit (its tracer crashes).
unsigned softwareGlThreadCap();

// Rasteriser threads for a machine with `processors` usable: one per processor, up to the cap.
// The fill is most of a software frame and splits evenly over the threads (at 1920x1080, 13
// threads draw a busy frame in three quarters of the time 8 take); a thread costs only a little
// memory and a moment of start-up.
unsigned softwareGlThreads(unsigned processors);

// Sets LP_NUM_THREADS for the contexts made from now on, unless the user has set it; must run
// before the GL driver makes its first context.
void capSoftwareGlThreads(unsigned processors);

} // namespace kv
