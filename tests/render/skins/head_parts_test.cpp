// Where skin 41's eye outlines and horns land on its head, measured against the head's own art.
#include "game/world/Snake.h"
#include "render/Skins.h"
#include "render/art/Assets.h"
#include "render/art/Atlas.h"
#include "render/art/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kv {
namespace {

struct Circle {
    double x = 0, y = 0, r = 0;
};

// The head image's scale on a snake of scale sc: the body image's, swollen, plus the head's 0.2.
double headScale(const Snake& s, double sc) { return 29 * sc / 64 * (1 + 4 * s.swell) + 0.2; }

// The eye white the head frame of colour `colour` carries on its +y side, in frame units about
// the frame's centre, from the box of its near-white opaque texels.
Circle artEye(int colour) {
    const Bitmap frame = embeddedAtlas(1).getTexture("Bird_" + std::to_string(bodyFrameOf(colour)) + "_0");
    int x0 = frame.width(), x1 = -1, y0 = frame.height(), y1 = -1;
    for (int y = frame.height() / 2; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const uint32_t c = frame.getPixel32(x, y);
            const bool white = c >> 24 == 0xFF && (c >> 16 & 0xFF) > 230 && (c >> 8 & 0xFF) > 230 && (c & 0xFF) > 230;
            if (!white) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    EXPECT_GE(x1, 0) << "the head frame shows no eye";
    // The pupil looks ahead and hides the white's front edge: its back, top and bottom tell.
    const double half = frame.width() / 2.0, r = (y1 + 1 - y0) / 2.0;
    return {x0 + r - half, (y0 + y1 + 1) / 2.0 - half, r};
}

// The drawn eye outline on the +y side of a head at the origin heading along +x.
Circle outline(const Snake& s) {
    return {s.ed * s.sc, s.esp * s.sc + 0.5, (s.er * 2 * s.sc + s.eo) / 2};
}

Snake skin41(double sc) {
    Skins skins;
    Snake s;
    skins.setSkin(s, 41);
    s.sc = sc;
    return s;
}

TEST(HeadParts, EyeOutlinesRingTheEyesOfTheHeadsArt) {
    const Circle eye = artEye(27);
    for (double sc : {1.0, 1.5, 2.0, 3.0}) {
        const Snake s = skin41(sc);
        const double k = headScale(s, sc);
        const Circle art{eye.x * k, eye.y * k, eye.r * k};
        const Circle ring = outline(s);
        const double off = std::hypot(ring.x - art.x, ring.y - art.y);
        const double hole = ring.r * kEyeRingInner / 16;
        // The ring's hole lies within the eye white, and the white within the ring.
        EXPECT_LE(off + hole, art.r + 0.5) << "sc " << sc;
        EXPECT_LE(off + art.r, ring.r) << "sc " << sc;
    }
}

TEST(HeadParts, HornsLeaveTheOutlinedEyesClear) {
    const Bitmap horn = embeddedBitmap("sest");
    ASSERT_FALSE(horn.empty());
    const double px = 0.266666 * 105, py = 88 / 2.0;
    for (double sc : {1.0, 2.0, 3.0}) {
        const Snake s = skin41(sc);
        Circle eye = outline(s);
        // The +y side's horn: 13 ahead, 6 aside, turned 0.4 outward.
        const double hx = 13 * sc, hy = 6 * sc + 0.5, c = std::cos(0.4), sn = std::sin(0.4), k = 0.25 * sc;
        double nearest = 1e9;
        for (int y = 0; y < horn.height(); ++y) {
            for (int x = 0; x < horn.width(); ++x) {
                if ((horn.getPixel32(x, y) >> 24) < 26) continue;
                const double u = (x + 0.5 - px) * k, v = (y + 0.5 - py) * k;
                const double wx = hx + c * u - sn * v, wy = hy + sn * u + c * v;
                nearest = std::min(nearest, std::hypot(wx - eye.x, wy - eye.y));
            }
        }
        EXPECT_GT(nearest, eye.r) << "sc " << sc;
    }
}

} // namespace
} // namespace kv
