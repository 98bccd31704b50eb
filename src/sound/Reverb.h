#pragma once

#include <vector>

namespace kv {

// A small room: four damped feedback combs in parallel and two all-passes after them, mono.
// The track is a circle, so the room is run over a circle too: it first hears the end of the
// track, and the tail of the last bars rings on into the first exactly as it does when the track
// loops.
std::vector<float> roomOf(const std::vector<float>& send, int rate);

} // namespace kv
