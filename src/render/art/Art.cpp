#include "render/art/Art.h"

#include "platform/core/Memory.h"
#include "platform/core/RandomUtil.h"
#include "platform/core/Workers.h"
#include "render/Glyphs.h"
#include "render/Skins.h"
#include "render/Textures.h"
#include "render/art/Assets.h"
#include "render/art/Atlas.h"
#include "render/art/Captions.h"
#include "render/art/Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace kv {

namespace {

constexpr int kColours = Skins::kColours;

TextureRecord withInset(TextureRecord record, int inset) {
    record->inset = inset;
    return record;
}

TextureRecord atScale(TextureRecord record, int scale) {
    record->scale = scale;
    return record;
}

TextureRecord atOneTexel(TextureRecord record) { return atScale(std::move(record), 1); }

// Soft backdrops and pictures always shown at well under their size gain nothing from more than
// two texels a unit that a viewer could see, and at three they would fill a sheet of twice the
// area: they stop at two.
constexpr int kSoftMost = 2;
int softScale(int s) { return std::min(s, kSoftMost); }

// A built-in picture as it is, or a blank texel for a missing one, so that the screens still
// find a texture.
Bitmap orBlank(Bitmap bm) { return bm.empty() ? Bitmap(1, 1) : std::move(bm); }

// The pictures without text are drawn on worker threads while this thread draws the texts (the
// fonts are not shared between threads). Every record is still made here, in the fixed order
// that decides the sheets' layout, and each picture is a pure function of constant inputs, so
// the sheets come out the same texel for texel however the threads run.
struct ArtJobs {
    Textures& t;
    Workers& workers;
    int s; // the art scale: texels a unit

    template <class Draw>
    TextureRecord aside(Draw draw, int sheet = 0) {
        return t.prepareTexture(workers.run(std::move(draw)), sheet);
    }
    // The clip pictures (painted bounds plus a one-texel margin) and their scales are the
    // build's: see assets/pictures.txt.
    TextureRecord picture(const char* name, int sheet = 0) {
        return aside([name, s = s] { return orBlank(embeddedBitmap(name, s)); }, sheet);
    }
    // A menu button: its label is drawn here, its picture and the two put together aside.
    TextureRecord button(const char* name, Caption which, std::string_view lang) {
        return aside([name, which, s = s, label = menuLabel(which, caption(which, lang), s)] {
            return captionedButton(orBlank(embeddedBitmap(name, s)), label, which, s);
        });
    }
};

void prepareScreenPictures(ArtJobs& art, std::string_view lang) {
    Textures& t = art.t;
    const int s = art.s;
    t.logo_t = art.picture("lowgo", 1);
    t.changeskin_t = art.button("chaynge", Caption::ChangeSkin, lang);
    t.gamecenter_t = art.button("game_center", Caption::Privacy, lang);
    t.playoffline_t = art.button("playoffline", Caption::Play, lang);
    t.settings_t = art.aside([s, label = menuLabel(Caption::Settings, caption(Caption::Settings, lang), s)] {
        return captionedButton(pictureAt(embeddedBitmap("settings_txt", s), 265, 171, 0, 0, s), label,
                               Caption::Settings, s);
    });
    t.sbg_t = withInset(art.aside([s] { return settingsBackdrop(s); }), 4);

    struct Mode {
        TextureRecord Textures::*field;
        const char* picture;
        Caption text;
    };
    // The tiles are shown at well under half their size.
    const int tile = softScale(s);
    for (const Mode& m : {Mode{&Textures::sfa_t, "snake_follows_arrow", Caption::ArrowMode},
                          Mode{&Textures::sff_t, "snake_follows_finger", Caption::ClassicMode},
                          Mode{&Textures::sfj_t, "snake_follows_joystick", Caption::JoystickMode}}) {
        t.*m.field = atScale(art.aside(
                                 [picture = m.picture, tile, text = modeCaption(caption(m.text, lang), tile)] {
                                     return controlModePicture(embeddedBitmap(picture, tile), text, tile);
                                 },
                                 1),
                             tile);
    }
}

// A colour's body frame: its atlas frame with the colour's stars.
Bitmap bodyFrame(int colour, int s) {
    Bitmap frame = embeddedAtlas(s).getTexture("Bird_" + std::to_string(bodyFrameOf(colour)) + "_0");
    drawStars(frame, colour, s);
    return frame;
}

void prepareBodies(ArtJobs& art) {
    Textures& t = art.t;
    const int s = art.s;
    t.kmc_ts.assign(kColours, nullptr);
    t.kmc_add_ts.assign(kColours, nullptr);
    for (int i = 0; i < kColours; ++i) {
        t.kmc_ts[static_cast<size_t>(i)] = art.aside([i, s] { return bodyFrame(i, s); });
        // The halo draws its own copy of the frame: cheaper than waiting for the other one. It is
        // a blur with no edge to sharpen, so it keeps one texel a unit on every screen: drawn
        // with four times the texels it would cost a good part of the start-up for nothing.
        t.kmc_add_ts[static_cast<size_t>(i)] = atOneTexel(art.aside([i] { return bodyGlow(bodyFrame(i, 1), 1); }));
    }
}

void prepareBulbs(ArtJobs& art) {
    Textures& t = art.t;
    const int s = art.s;
    t.acbulb_t = art.aside([s] { return gradientBulb(s); });
    t.cdbulb_t = art.aside([s] { return bracketBulb(s); });
    struct Emblem {
        TextureRecord Textures::*field;
        const char* picture;
        double glowSize; // 0: none
    };
    // Each emblem lies within 128 x 128 units at (21, 21) of its 170 x 170.
    constexpr int kEmblemClear = 21;
    for (const Emblem& e : {Emblem{&Textures::bulb37_t, "emblem37", 16}, Emblem{&Textures::bulb39_t, "emblem39", 0},
                            Emblem{&Textures::bulb42_t, "emblem42", 16}}) {
        t.*e.field = art.aside([e, s] {
            Bitmap bm = pictureAt(embeddedBitmap(e.picture, s), 170, 170, 21, 21, s);
            if (e.glowSize > 0) glow(bm, e.glowSize * s, s, kEmblemClear);
            return bm;
        });
    }
}

Bitmap glowingDisc(int side, double r, uint32_t colour, int s) {
    Bitmap bm = disc(side, side, side / 2.0, side / 2.0, r, colour, s);
    glow(bm, 14 * s, s, static_cast<int>(std::floor(side / 2.0 - r)));
    return bm;
}

void prepareOverlay(ArtJobs& art, std::string_view lang) {
    Textures& t = art.t;
    const int s = art.s;
    t.minimap_t = art.aside([s] { return minimap(s); });
    // The controls and the badge rest at 0.35 to 0.7 of their size.
    const int small = softScale(s);
    t.boost_t = atScale(art.aside([small] { return orBlank(embeddedBitmap("boostie", small)); }), small);
    t.joystick_bg_t = atScale(art.aside([small] { return glowingDisc(168, 64, 0x808080, small); }), small);
    t.joystick_t = atScale(art.aside([small] { return glowingDisc(128, 48, 0xFFFFFF, small); }), small);
    t.flippa_t = atScale(t.prepareTexture(moveControlsPicture(embeddedBitmap("flippa", small),
                                                              caption(Caption::MoveControls, lang), small)),
                         small);
    t.alert_t = atScale(art.aside([small] { return settingsBadge(small); }), small);
    t.myloc_t = t.prepareTexture(disc(10, 10, 5, 5, 3, 0xFFFFFF, s));
    t.connect_spinner_t = art.aside([s] { return spinner(s); });
}

void prepareFood(ArtJobs& art, RandomUtil& random) {
    // Each pattern is read once; every colour picks one of them afresh at each start.
    auto patterns = std::make_shared<std::array<Bitmap, 5>>();
    const std::array<const char*, 5> names{"Blocks", "Blocks1", "Blocks2", "Blocks3", "Blocks4"};
    for (size_t k = 0; k < names.size(); ++k) (*patterns)[k] = embeddedBitmap(names[k], art.s);
    Textures& t = art.t;
    t.food_ts.assign(kColours, nullptr);
    for (int i = 0; i < kColours; ++i) {
        const auto pick = static_cast<size_t>(random.generateRandom(0, static_cast<long long>(patterns->size())));
        t.food_ts[static_cast<size_t>(i)] =
            art.aside([patterns, pick, s = art.s] { return foodPicture((*patterns)[pick], s); });
    }
}

} // namespace

void prepareFood(Textures& t, RandomUtil& random) {
    Workers workers;
    ArtJobs art{t, workers, t.artScale};
    prepareFood(art, random);
    t.awaitDrawings();
}

void prepareArt(Textures& t, Glyphs& glyphs, std::string_view lang, RandomUtil& random, int scale) {
    Workers workers;
    const int s = scale;
    t.artScale = s;
    ArtJobs art{t, workers, s};
    // The longest drawing starts first; its record still takes its own place below.
    const int soft = softScale(s);
    std::future<Bitmap> backdrop = workers.run([soft] { return menuBackground(embeddedBitmap("bgeee", soft), soft); });
    t.startTextures();
    prepareScreenPictures(art, lang);
    t.arrow_t = art.aside([s] { return steeringArrow(s); });
    t.next_t = art.aside([s] { return skinArrow(s); });
    t.lbg_t = atScale(withInset(t.prepareTexture(std::move(backdrop)), 1), soft);
    t.border_t = withInset(t.prepareTexture(canvas(64, 16, s, 0xFF440000)), 2);
    t.ksmc_t = art.aside([s] { return shadowRing(s); });
    prepareBodies(art);
    t.eye_t = art.aside([s] { return eyeRing(s); });
    t.sest_t = art.aside([s] { return pictureAt(embeddedBitmap("sest", s), 105, 88, 0, 0, s); });
    prepareBulbs(art);
    t.antenna_segment_t = withInset(art.aside([s] { return antennaLink(s); }), 1);
    t.bgp_t = atScale(withInset(art.aside([soft] { return backgroundTile(embeddedBitmap("bgee", soft), soft); }), 1), soft);
    prepareFood(art, random);
    prepareOverlay(art, lang);
    glyphs.prepare(t);
    t.awaitDrawings();
}

namespace {
// A sheet made again from the art after the GPU context was lost: the same pictures from the
// same draws come out texel for texel as at start-up, so the sheets' textures need not keep
// their texels.
std::vector<uint8_t> artSheet(Random draws, const std::string& lang, int scale, int sheet) {
    Textures t;
    Glyphs glyphs;
    RandomUtil random(draws);
    prepareArt(t, glyphs, lang, random, scale);
    return t.packedSheetPixels(sheet);
}
} // namespace

void makeArt(Textures& t, Glyphs& glyphs, ImageState& images, Sprite* stats_layer, const std::string& lang, int scale,
             Random& random) {
    const Random draws = random;
    RandomUtil pick(random);
    prepareArt(t, glyphs, lang, pick, scale);
    t.sheetSource = [draws, lang, scale](int sheet) { return artSheet(draws, lang, scale, sheet); };
    t.finishTextures();
    // The pictures' bitmaps are all packed and freed now, much of it on the worker threads.
    returnFreedMemory();
    glyphs.makeImages();
    makeArtImages(images, t, pick);
    if (stats_layer) addOverlay(*stats_layer, images);
}

} // namespace kv
