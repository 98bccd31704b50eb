#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/core/Geometry.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// One picture with named rectangles in it; each region is handed out as a fresh bitmap that the
// caller may draw on.
//
// The description is XML: <atlas image=".." width="W" height="H"> with one
// <region name=".." x=".." y=".." width=".." height=".."/> per region, in the picture's pixels
// scaled to W x H. An atlas made at a scale holds the picture at W x H times it, and hands out
// its regions that many times larger.
class Atlas {
public:
    // None (and a log line) when the description has no atlas element.
    static std::optional<Atlas> make(const Bitmap& picture, std::string_view xml, int scale = 1);

    // A copy of the region; a transparent 64 x 64 bitmap (and a log line) for an unknown name,
    // so that a missing frame shows as nothing rather than stopping the start.
    Bitmap getTexture(std::string_view name) const;
    // Whether a region of that name exists, and how many there are.
    bool has(std::string_view name) const { return regions_.find(name) != regions_.end(); }
    int regionCount() const { return static_cast<int>(regions_.size()); }

private:
    Bitmap sheet_;
    int scale_ = 1;
    std::map<std::string, IntRect, std::less<>> regions_;
};

// The atlas of the body frames built into the program (atlas.svg with atlas.xml) at the art scale
// (1 to kMostTexelsPerUnit; any other number gives the one at 1), opened on first use and kept
// for the life of the process. Without it every region is transparent.
const Atlas& embeddedAtlas(int scale = 1);

} // namespace kv
