#include "render/art/ArtScale.h"

namespace kv {

namespace {
constexpr int kUnitsHigh = 480;
// The largest root scale still drawn at one texel a unit: 720 pixels high.
constexpr int kOneTexelUpTo = kUnitsHigh * 3 / 2;
} // namespace

int artScale(int stageHeight) { return stageHeight > kOneTexelUpTo ? 2 : 1; }

} // namespace kv
