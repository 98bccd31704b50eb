// contact_sheet OUT.png COLUMNS TILE_WIDTH LABEL=IN.png...: lays screenshots out in a grid, each
// scaled to TILE_WIDTH pixels wide under a strip with its label, and writes the sheet as one PNG.
// A row is as tall as its tallest tile, so shots of different shapes share a sheet.
#include "platform/bitmap/Bitmap.h"
#include "platform/text/TextField.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMaxTiles = 64;
constexpr int kMaxColumns = 8;
constexpr int kMinTileWidth = 64, kMaxTileWidth = 1280;
constexpr int kLabelHeight = 30;
constexpr int kGap = 8;
constexpr uint32_t kBackground = 0xFF101018;

struct Tile {
    std::string label;
    kv::Bitmap picture;
    int height = 0; // scaled to the tile width
};

// The whole argument must be a decimal number: trailing characters as in "12px" or an empty string
// end the program with status 2. A number too big for long comes back from strtol clamped to the
// end of its range, so the bounds check rejects it too, and the cast to int cannot lose anything.
int wholeNumber(const char* text, int low, int high, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) {
        std::fprintf(stderr, "contact_sheet: %s must be a whole number from %d to %d\n", what, low, high);
        std::exit(2);
    }
    return static_cast<int>(value);
}

// Splits at the first '=', so a file path may contain further ones but a label cannot. A malformed
// argument exits with 2, like other usage errors, and an unreadable picture with 1.
Tile readTile(const std::string& arg, int width) {
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "contact_sheet: '%s' is not LABEL=FILE\n", arg.c_str());
        std::exit(2);
    }
    std::optional<kv::Bitmap> picture = kv::Bitmap::loadPng(arg.substr(eq + 1));
    if (!picture || picture->empty()) {
        std::fprintf(stderr, "contact_sheet: cannot read %s\n", arg.substr(eq + 1).c_str());
        std::exit(1);
    }
    // Keeps the proportions: a 1920 x 1080 shot at width 480 gets height 270. The empty check
    // above must come first, as this divides by the picture's width. A very flat picture could
    // round to 0, hence the minimum of 1 below.
    const int height = static_cast<int>(std::lround(static_cast<double>(picture->height()) * width / picture->width()));
    return {arg.substr(0, eq), std::move(*picture), std::max(1, height)};
}

void drawLabel(kv::Bitmap& sheet, const std::string& label, int x, int y, int width) {
    kv::TextFormat format;
    format.face = "Verdana Bold";
    format.size = 16;
    format.colour = 0xFFFFFF;
    format.align = kv::TextAlign::Centre;
    kv::TextField field(format);
    field.setWidth(width);
    field.setText(label);
    field.drawAt(sheet, x, y + (kLabelHeight - field.textHeight()) / 2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc - 4 > kMaxTiles) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png COLUMNS TILE_WIDTH LABEL=IN.png... (1 to %d tiles)\n",
                     kMaxTiles);
        return 2;
    }
    const int columns = wholeNumber(argv[2], 1, kMaxColumns, "COLUMNS");
    const int width = wholeNumber(argv[3], kMinTileWidth, kMaxTileWidth, "TILE_WIDTH");
    std::vector<Tile> tiles;
    for (int i = 4; i < argc; ++i) tiles.push_back(readTile(argv[i], width));

    // Holds the top of each row plus one last entry, which is the sheet's height. With 2 columns
    // and tile heights 270, 200 and 100 it becomes 8, 316 (8 + 30 + 270 + 8), 454.
    std::vector<int> rowTop{kGap};
    for (size_t first = 0; first < tiles.size(); first += static_cast<size_t>(columns)) {
        int tallest = 0;
        for (size_t i = first; i < std::min(tiles.size(), first + static_cast<size_t>(columns)); ++i)
            tallest = std::max(tallest, tiles[i].height);
        rowTop.push_back(rowTop.back() + kLabelHeight + tallest + kGap);
    }
    // With fewer tiles than columns the sheet narrows to the tiles there are: 2 tiles of width 480
    // give 8 + 2 * 488 = 984 pixels, whatever COLUMNS says.
    const int used = std::min(columns, static_cast<int>(tiles.size()));
    kv::Bitmap sheet(kGap + used * (width + kGap), rowTop.back(), kBackground);
    if (sheet.empty()) {
        std::fprintf(stderr, "contact_sheet: the sheet would be too large\n");
        return 1;
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        const int x = kGap + static_cast<int>(i % static_cast<size_t>(columns)) * (width + kGap);
        const int y = rowTop[i / static_cast<size_t>(columns)];
        drawLabel(sheet, tile.label, x, y, width);
        // One factor for both axes, taken from the unrounded width ratio, so the drawn height can
        // differ from tile.height by a fraction of a pixel.
        const double scale = static_cast<double>(width) / tile.picture.width();
        sheet.draw(tile.picture, kv::Matrix::scaling(scale, scale).translate(x, y + kLabelHeight), {}, true);
    }
    if (!sheet.savePng(argv[1])) return 1;
    std::printf("%s\n", argv[1]);
    return 0;
}
