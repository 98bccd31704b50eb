// Every picture with a glow, halo or blur holds the whole of it: a bitmap cut to its ink would
// show the blur ending in a straight edge.
#include "platform/core/Random.h"
#include "platform/core/RandomUtil.h"
#include "render/Glyphs.h"
#include "render/Textures.h"
#include "render/art/Art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kv {
namespace {

// A picture drawn smaller than its units may leave the last trace of a tail on its border (1 or 2
// of 255, which no one sees); a cut glow leaves far more.
constexpr uint32_t kFaint = 2;

// The highest alpha on the outermost rows and columns.
uint32_t borderAlpha(const Bitmap& bm) {
    uint32_t most = 0;
    auto at = [&](int x, int y) { most = std::max(most, bm.getPixel32(x, y) >> 24); };
    for (int x = 0; x < bm.width(); ++x) at(x, 0), at(x, bm.height() - 1);
    for (int y = 0; y < bm.height(); ++y) at(0, y), at(bm.width() - 1, y);
    return most;
}

TEST(GlowRoom, EveryGlowingPictureEndsClearAtEveryScale) {
    for (int scale : {1, 2, 3}) {
        Random draws(5);
        RandomUtil random(draws);
        Textures t;
        Glyphs glyphs;
        prepareArt(t, glyphs, "en", random, scale);
        const std::pair<const char*, const TextureRecord*> glowing[] = {
            {"logo", &t.logo_t},          {"change skin", &t.changeskin_t}, {"game center", &t.gamecenter_t},
            {"play", &t.playoffline_t},   {"settings", &t.settings_t},      {"bulb 37", &t.bulb37_t},
            {"bulb 42", &t.bulb42_t},     {"bulb 25", &t.cdbulb_t},         {"steering arrow", &t.arrow_t},
            {"badge", &t.alert_t},        {"joystick", &t.joystick_t},      {"joystick ring", &t.joystick_bg_t},
            {"spinner", &t.connect_spinner_t}, {"minimap", &t.minimap_t},
        };
        for (const auto& [name, record] : glowing) {
            ASSERT_TRUE(*record && (*record)->bm) << name;
            EXPECT_LE(borderAlpha(*(*record)->bm), kFaint) << name << " at scale " << scale;
        }
        for (size_t c = 0; c < t.kmc_add_ts.size(); ++c)
            EXPECT_LE(borderAlpha(*t.kmc_add_ts[c]->bm), kFaint) << "body glow " << c << " at scale " << scale;
    }
}

} // namespace
} // namespace kv
