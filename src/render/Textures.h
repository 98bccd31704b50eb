#pragma once

#include "platform/bitmap/Bitmap.h"
#include "platform/core/Geometry.h"
#include "platform/display/Texture.h"

#include <filesystem>
#include <functional>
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
    int scale = 1;              // texels per unit, as the art was drawn (Textures::artScale)
    std::optional<int> inset;   // units trimmed from every side of the sub-texture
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

    // Texels per unit of the pictures prepared from now on: the art scale they were drawn at.
    int artScale = 1;

    // A sheet's side in texels: pictures drawn with more texels a unit get larger sheets, so that
    // every sheet holds the same pictures at every scale (the quad batches draw from one sheet).
    // Always a power of two, as mipmapped textures must be in GL ES 2.
    static int sheetSideAt(int scale) {
        int side = kSheetSize;
        while (side < kSheetSize * scale) side *= 2;
        return side;
    }
    int sheetSide() const { return sheetSideAt(artScale); }

    // Forgets the pictures prepared so far, before a new set is drawn.
    void startTextures();
    // Makes sheets up to number n; a number past the last possible sheet is logged and ignored.
    void checkSheetExistence(int n);
    // Queues a drawn picture for packing onto `sheet`; its place on the sheet is known after finishTextures.
    TextureRecord prepareTexture(Bitmap bitmap, int sheet = 0);
    // A picture that another thread is still drawing: the record takes its place in the order
    // now and its bitmap when the drawing is awaited.
    TextureRecord prepareTexture(std::future<Bitmap> drawing, int sheet = 0);
    // Waits for every drawing still under way; afterwards every record holds its bitmap. A
    // drawing that failed throws here, after the others have been awaited.
    void awaitDrawings();
    // Renders a recorded vector shape into a bitmap of its bounds plus a one-texel margin (scaled
    // along, and drawn at the art scale like every picture) and prepares it. (The built-in vector pictures get the same treatment from the
    // build: see assets/pictures.txt.)
    TextureRecord prepareTextureFromClip(const Shape& clip, double scale = 1, int sheet = 0);
    // Awaits the drawings, packs every sheet, uploads each as one mipmapped texture and gives
    // each record its sub-texture. Runs once: a picture prepared after it is logged and gets no
    // texture. A sheet's texture is as large as the smallest power-of-two rectangle around what
    // it holds (mipmaps need powers of two), so a sheet with a few pictures costs little.
    void finishTextures();
    // Awaits the drawings and packs sheet s as finishTextures would, but only returns its texels
    // (premultiplied RGBA) without making textures: how a sheet is made again from the art.
    std::vector<uint8_t> packedSheetPixels(int s);

    // Makes the texels of a sheet again (from the art) once its texture let them go; set before
    // finishTextures. Without it the sheets' textures keep their texels in memory.
    std::function<std::vector<uint8_t>(int sheet)> sheetSource;

    // Writes each packed sheet s as DIR/sheet<s>.png; false when a file cannot be written.
    bool saveSheets(const std::filesystem::path& dir) const;

    // Records in order of preparation; how many sheets exist (sheets 0 to texture_sheets - 1;
    // a sheet's texels are made only when it is packed, straight into its texture, at the size
    // it needs); the sheets as textures once packed.
    std::vector<TextureRecord> textures;
    int texture_sheets = 0;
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
    // The sheet's records, newest first, and the sheet's texels (premultiplied RGBA) with them
    // copied in; each placed record gets its `r` and lets its bitmap go.
    struct Packed {
        std::vector<PreparedTexture*> list;
        std::vector<bool> placed;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    Packed packSheet(int s);
};

// The sub-texture of `sheet` at `r` drawn `scale` texels to a unit, shrunk by `inset` units on
// every side.
TextureRegion insetRegion(const std::shared_ptr<Texture>& sheet, const IntRect& r, int inset, int scale = 1);

} // namespace kv
