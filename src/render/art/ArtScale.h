#pragma once

namespace kv {

// How many texels a unit the art is drawn with on a stage `stageHeight` pixels high (the screen
// is 480 units high, so the root scale is stageHeight / 480): the fewest that leave the pictures
// magnified by no more than half a texel a unit on screen, so shrunk a little (with mipmaps) or
// barely magnified. That is one up to a root scale of 1.5 (720 pixels high), two up to 2.5, three
// above (1440 and 1600 pixels high), which is the most the build draws (kMostTexelsPerUnit).
// More texels a unit need larger sheets (Textures::sheetSideAt), so a GL context whose textures
// cannot be that large (`maxTextureSide`) gets the largest scale whose sheets it takes.
int artScale(int stageHeight, int maxTextureSide);

} // namespace kv
