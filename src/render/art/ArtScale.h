#pragma once

namespace kv {

// How many texels a unit the art is drawn with on a stage `stageHeight` pixels high (the screen
// is 480 units high, so the root scale is stageHeight / 480). Up to a root scale of 1.5 the
// pictures are drawn as they always were, one texel a unit; above it each is drawn with two
// texels a unit, so that it is shrunk a little on screen (with mipmaps) instead of magnified by
// more than one and a half. Two texels a unit need sheets of twice the side, so a GL context whose
// textures cannot be that large (`maxTextureSide`) keeps one.
int artScale(int stageHeight, int maxTextureSide);

} // namespace kv
