#include "render/art/ArtScale.h"

#include "render/Textures.h"

namespace kv {

namespace {
constexpr int kUnitsHigh = 480;
// The largest root scale still drawn at one texel a unit: 720 pixels high.
constexpr int kOneTexelUpTo = kUnitsHigh * 3 / 2;
} // namespace

int artScale(int stageHeight, int maxTextureSide) {
    return stageHeight > kOneTexelUpTo && maxTextureSide >= 2 * Textures::kSheetSize ? 2 : 1;
}

} // namespace kv
