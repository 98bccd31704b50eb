#include "render/art/Art.h"

#include "game/Logic.h"
#include "game/RandomUtil.h"
#include "render/Glyphs.h"
#include "render/Skins.h"
#include "render/Textures.h"
#include "render/art/Assets.h"
#include "render/art/Atlas.h"
#include "render/art/Captions.h"
#include "render/art/Pictures.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace kv {

namespace {

constexpr int kColours = Skins::kColours;

TextureRecord withInset(TextureRecord record, int inset) {
    record->inset = inset;
    return record;
}

// A built-in picture through the clip path: its painted bounds plus a one-texel margin.
TextureRecord clipTexture(Textures& t, std::string_view name, double scale = 1, int sheet = 0) {
    const std::optional<SvgPicture> picture = embeddedPicture(name);
    // A missing picture still gets its record, so that the screens find a (blank) texture.
    if (!picture) return t.prepareTexture(Bitmap(1, 1), sheet);
    return t.prepareTextureFromClip(*picture, scale, sheet);
}

// The picture, or null when it could not be loaded (the picture functions then draw without it).
const SvgPicture* orNull(const std::optional<SvgPicture>& p) { return p ? &*p : nullptr; }

void prepareScreenPictures(Textures& t, std::string_view lang) {
    t.logo_t = clipTexture(t, "lowgo", 1, 1);
    t.changeskin_t = clipTexture(t, "chaynge");
    t.gamecenter_t = clipTexture(t, "game_center");
    t.playoffline_t = clipTexture(t, "playoffline", 0.35);
    t.settings_t = t.prepareTexture(pictureAt(orNull(embeddedPicture("settings_txt")), 265, 171, 0, 0));
    t.sbg_t = withInset(t.prepareTexture(Bitmap(32, 32, 0xFF201838)), 4);

    struct Mode {
        TextureRecord Textures::*field;
        const char* picture;
        int extra;
        double size;
        Caption text;
    };
    for (const Mode& m : {Mode{&Textures::sfa_t, "snake_follows_arrow", 56, 35, Caption::ArrowMode},
                          Mode{&Textures::sff_t, "snake_follows_finger", 30, 35, Caption::ClassicMode},
                          Mode{&Textures::sfj_t, "snake_follows_joystick", 50, 45, Caption::JoystickMode}}) {
        Bitmap bm = controlModePicture(orNull(embeddedPicture(m.picture)), m.extra, m.size, caption(m.text, lang));
        t.*m.field = t.prepareTexture(std::move(bm), 1);
    }
}

void prepareBodies(Textures& t) {
    const Atlas& atlas = embeddedAtlas();
    t.kmc_ts.assign(kColours, nullptr);
    t.kmc_add_ts.assign(kColours, nullptr);
    for (int i = 0; i < kColours; ++i) {
        Bitmap frame = atlas.getTexture("Bird_" + std::to_string(bodyFrameOf(i)) + "_0");
        drawStars(frame, i);
        Bitmap halo = bodyGlow(frame);
        t.kmc_ts[static_cast<size_t>(i)] = t.prepareTexture(std::move(frame));
        t.kmc_add_ts[static_cast<size_t>(i)] = t.prepareTexture(std::move(halo));
    }
}

void prepareBulbs(Textures& t) {
    t.acbulb_t = t.prepareTexture(gradientBulb());
    t.cdbulb_t = t.prepareTexture(bracketBulb());
    struct Emblem {
        TextureRecord Textures::*field;
        const char* picture;
        double glowSize; // 0: none
    };
    for (const Emblem& e : {Emblem{&Textures::bulb37_t, "emblem37", 16}, Emblem{&Textures::bulb39_t, "emblem39", 0},
                            Emblem{&Textures::bulb42_t, "emblem42", 16}}) {
        Bitmap bm = pictureAt(orNull(embeddedPicture(e.picture)), 170, 170, 21, 21);
        if (e.glowSize > 0) glow(bm, e.glowSize);
        t.*e.field = t.prepareTexture(std::move(bm));
    }
}

void prepareOverlay(Textures& t, std::string_view lang) {
    t.minimap_t = t.prepareTexture(minimap());
    {
        const std::optional<SvgPicture> boost = embeddedPicture("boostie");
        const int w = boost ? static_cast<int>(std::ceil(boost->width())) : 1;
        const int h = boost ? static_cast<int>(std::ceil(boost->height())) : 1;
        t.boost_t = t.prepareTexture(pictureAt(orNull(boost), w, h, 0, 0));
    }
    Bitmap base = disc(168, 168, 84, 84, 64, 0x808080);
    glow(base, 14);
    t.joystick_bg_t = t.prepareTexture(std::move(base));
    Bitmap knob = disc(128, 128, 64, 64, 48, 0xFFFFFF);
    glow(knob, 14);
    t.joystick_t = t.prepareTexture(std::move(knob));
    t.flippa_t =
        t.prepareTexture(moveControlsPicture(orNull(embeddedPicture("flippa")), caption(Caption::MoveControls, lang)));
    t.alert_t = t.prepareTexture(settingsBadge());
    t.myloc_t = t.prepareTexture(disc(10, 10, 5, 5, 3, 0xFFFFFF));
    t.connect_spinner_t = t.prepareTexture(spinner());
}

} // namespace

void prepareFood(Textures& t, RandomUtil& random) {
    // Each pattern is drawn once; every colour picks one of them afresh at each start.
    std::array<Bitmap, 5> patterns;
    const std::array<const char*, 5> names{"Blocks", "Blocks1", "Blocks2", "Blocks3", "Blocks4"};
    for (size_t k = 0; k < names.size(); ++k) patterns[k] = embeddedBitmap(names[k]);
    t.food_ts.assign(kColours, nullptr);
    for (int i = 0; i < kColours; ++i) {
        const auto pick = static_cast<size_t>(random.generateRandom(0, static_cast<long long>(patterns.size())));
        t.food_ts[static_cast<size_t>(i)] = t.prepareTexture(foodPicture(patterns[pick]));
    }
}

void prepareArt(Textures& t, Glyphs& glyphs, std::string_view lang, RandomUtil& random) {
    t.startTextures();
    prepareScreenPictures(t, lang);
    t.arrow_t = t.prepareTexture(steeringArrow());
    t.next_t = t.prepareTexture(skinArrow());
    t.lbg_t = withInset(t.prepareTexture(menuBackground(embeddedBitmap("bgeee"))), 1);
    t.border_t = withInset(t.prepareTexture(Bitmap(64, 16, 0xFF440000)), 2);
    t.ksmc_t = t.prepareTexture(shadowRing());
    prepareBodies(t);
    t.eye_t = t.prepareTexture(disc(32, 32, 16, 16, 16, 0xFFFFFF));
    t.sest_t = t.prepareTexture(pictureAt(orNull(embeddedPicture("sest")), 105, 88, 0, 0));
    prepareBulbs(t);
    t.antenna_segment_t = withInset(t.prepareTexture(antennaLink()), 1);
    t.bgp_t = withInset(t.prepareTexture(backgroundTile(orNull(embeddedPicture("bgee")))), 1);
    prepareFood(t, random);
    prepareOverlay(t, lang);
    glyphs.prepare(t);
}

void buildArt(Logic& g) {
    RandomUtil random(g.stage.random);
    prepareArt(g.textures, g.glyphs, g.lang, random);
    // The arena tile repeats every 512 units; its drawn 518 overlap the neighbours.
    g.bgw = g.bgh = 512;
    g.bgw2 = g.bgh2 = 256;
    g.textures.finishTextures();
    g.glyphs.makeImages();
    makeArtImages(g, g.textures, random);
    if (g.stats_layer) addOverlay(*g.stats_layer, g);
    g.food.images = g.food_ii;
    g.skins.bulbs = Skins::Bulbs{g.acbulb_ii.get(), g.cdbulb_ii.get(), g.bulb37_ii.get(), g.bulb39_ii.get(),
                                 g.bulb42_ii.get()};
}

} // namespace kv
