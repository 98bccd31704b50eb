#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/core/Geometry.h"
#include "platform/display/Texture.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

class Shape;

// One picture made at start-up. The art draws `bm`, may set `inset`, and uses `texture` once
// the sheets are packed.
struct PreparedTexture {
    std::unique_ptr<Bitmap> bm; // released once copied into its sheet
    std::future<Bitmap> drawing; // a bitmap still being drawn on another thread; becomes `bm`
    int sheet = 0;
    std::optional<int> inset;   // texels trimmed from every side of the sub-texture
    IntRect r;                  // where the packer put the bitmap in its sheet
    TextureRegion texture;      // empty until finishTextures (and for a picture that did not fit)
};

using TextureRecord = std::shared_ptr<PreparedTexture>;

// Every texture of the game: pictures are prepared one by one, then packed into a few large
// sheets so that whole layers draw from a single GPU texture. Sheet 0 holds everything drawn
// through quad batches; sheet 1 the large screen pictures shown as separate images.
class Textures {
public:
    static constexpr int kSheetSize = 2048;
    static constexpr int kLastSheet = 9;
    static constexpr int kPadding = 8;

    void startTextures();
    // Makes sheets up to number n; a number past the last possible sheet is logged and ignored.
    void checkSheetExistence(int n);
    TextureRecord prepareTexture(Bitmap bitmap, int sheet = 0);
    // A picture that another thread is still drawing: the record takes its place in the order
    // now and its bitmap when the drawing is awaited.
    TextureRecord prepareTexture(std::future<Bitmap> drawing, int sheet = 0);
    // Waits for every drawing still under way; afterwards every record holds its bitmap. A
    // drawing that failed throws here, after the others have been awaited.
    void awaitDrawings();
    // Renders a recorded vector shape into a bitmap of its bounds plus a one-texel margin (scaled
    // along) and prepares it. (The built-in vector pictures get the same treatment from the
    // build: see assets/pictures.txt.)
    TextureRecord prepareTextureFromClip(const Shape& clip, double scale = 1, int sheet = 0);
    // Awaits the drawings, packs every sheet, uploads each as one mipmapped texture and gives
    // each record its sub-texture. Runs once: a picture prepared after it is logged and gets no
    // texture.
    void finishTextures();

    // Writes sheet s as DIR/sheet<s>.png; false when a file cannot be written.
    bool saveSheets(const std::filesystem::path& dir) const;

    // Records in order of preparation; the sheets as bitmaps and, once packed, as textures (the
    // bitmap of a packed sheet is then released).
    std::vector<TextureRecord> textures;
    std::vector<Bitmap> texture_sheets;
    std::vector<std::shared_ptr<Texture>> sprite_textures;

    // --- the art's records by name (drawn by the art code, used by the screens and the renderer)
    TextureRecord logo_t, changeskin_t, gamecenter_t, playoffline_t, settings_t, sbg_t;
    TextureRecord sfa_t, sff_t, sfj_t;
    TextureRecord arrow_t, next_t, lbg_t, border_t, ksmc_t;
    std::vector<TextureRecord> kmc_ts, kmc_add_ts; // body frame and glow, by colour number
    TextureRecord eye_t, sest_t, acbulb_t, cdbulb_t, bulb37_t, bulb39_t, bulb42_t, antenna_segment_t;
    TextureRecord bgp_t;
    std::vector<TextureRecord> food_ts; // food picture, by colour number
    TextureRecord minimap_t, boost_t, joystick_bg_t, joystick_t, flippa_t, alert_t, myloc_t;
    TextureRecord connect_spinner_t;

private:
    void finishSheet(int s);
};

// The sub-texture of `sheet` at `r`, shrunk by `inset` on every side.
TextureRegion insetRegion(const std::shared_ptr<Texture>& sheet, const IntRect& r, int inset);

} // namespace kv
