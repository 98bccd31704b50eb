#pragma once

#include "game/world/FadeRing.h"
#include "game/world/SnakePoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class Image;
struct Food;

// Room a new snake record gets for the lists a skin fills, so that a recycled record never grows
// in a match: the longest colour sequence of any skin, and an antenna's nodes.
constexpr size_t kSkinColoursRoom = 32;
constexpr size_t kAntennaNodes = 9;
// The id of a dead snake, which no living snake has: nothing finds it by id while it fades out.
constexpr int kDeadSnakeId = -1234;

// The head parts a skin sets; as they are here for a skin without special ones.
struct HeadParts {
    double swell = 0.06; // widening of the four head-most body images
    double er = 6;       // eye radius at scale 1
    double eo = 0;       // eye outline: extra diameter; none while 0
    double ed = 6;       // eye distance ahead of the head centre
    double esp = 6;      // eye distance sideways
    double easp = 0.1;   // turn rate of the drawn head angle per tick
    bool slg = false;    // head ornaments
    bool antenna = false;
};

// One snake, the player's or a computer snake. Plain data: the world's operations move it, the
// skin gives it its look and the renderer draws it.
struct Snake : HeadParts {
    // --- identity and look
    int id = 0;
    std::string nick;
    int rcv = 0;               // skin id
    int cv = 0;                // main colour: the first of the skin's colour sequence
    std::vector<int> rbcs;     // the skin's colour sequence, from the head
    int rbl = 0;               // its length
    int rr = 0, gg = 0, bb = 0; // name colour channels
    uint32_t cs = 0;           // name colour, 0xRRGGBB
    uint32_t arrow_color = 0;  // steering arrows, 0xRRGGBB

    // --- head parts set by the skin (HeadParts), then the antenna's
    std::vector<double> atx, aty, atvx, atvy; // antenna nodes: positions and velocities
    double atba = 0;     // bulb angle
    uint32_t atc2 = 0;   // tint of the antenna links
    bool abrot = false;  // the bulb turns with the last link
    Image* bulb = nullptr; // shared by every snake of the skin
    double bsc = 0;      // bulb scale at snake scale 1
    double blba = 0;     // alpha of the links and the bulb
    bool antenna_shown = false;

    // --- head and heading
    double xx = 0, yy = 0; // centre of the head
    double ang = 0;        // heading
    double wang = 0;       // wanted heading
    int dir = 0;           // 0 straight, 1 towards smaller angles, 2 towards larger ones
    double ltipx = 0, ltipy = 0; // tip of the head in the previous step
    bool hlt = false;      // tip known
    // Bounds of the head and of every point, measured at birth and at the end of each step, which
    // alone moves a snake: the collision test skips a snake whose bounds are out of reach as a
    // whole (Collision.cpp).
    double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;

    // --- drawn head angle
    double ehang = 0, wehang = 0;
    int edir = 0;
    double ehl = 1; // 0..1: how far the reference has slid to the newest point

    // --- speed
    double sp = 0;           // current speed
    double tsp = 0;          // drawn speed
    double sfr = 0;          // phase of the boost glow
    double ssp = 0;          // speed without boost
    double normal_speed = 0; // likewise; the base the boost works from
    double fsp = 0;          // ssp + 0.1: above it a snake is drawn as boosting
    double msp = 0;          // full boost speed when made
    bool accelerating = false;
    double acceleration_amount = 0; // 0..1
    double spang = 0;        // speed factor of turning
    double scang = 1;        // size factor of turning
    double last_poop_tm = 0; // time the boost last cost length

    // --- body
    // Oldest first; the newest, next to the head, last. Dying points are always the front.
    std::vector<std::unique_ptr<SnakePoint>> pts;
    int sct = 0;     // points that are not dying
    double fam = 0;  // growth not yet turned into a point
    int msl = 42;    // distance the head travels before a new point is laid
    double chl = 0;  // the head's way to the next point, in units of msl
    double tl = 0;   // length: sct + min(1, fam)
    double cfl = 0;  // drawn length
    std::array<double, lfc> fls{}; // fade ring of tl
    int flpos = 0, fltg = 0;
    double fl = 0;
    std::array<double, rfc> fchls{}; // fade ring of chl
    int fpos = 0, ftg = 0;
    double fchl = 0;

    // --- size
    double sc = 1;    // 1..6
    double sc13 = 1;  // sc^1.3
    double lsz = 29;  // width of the head
    double wsep = 0;  // wanted drawing spacing
    double sep = 0;   // drawing spacing

    // --- life
    bool dead = false;
    double dead_amt = 0;  // fade-out after death, 0..1
    double alive_amt = 0; // fade-in after birth, 0..1
    bool collided = false;
    bool iiv = false;     // some body point is near the view (set by the renderer)
    double na = 1;        // opacity of the name
    int fnfr = 0;         // ticks counted for the name fade

    // --- computer-snake behaviour
    double cowardice = 0;
    bool violent = false;
    double stop_violence_after_tm = 0;
    bool excited = false;
    double stop_excitement_after_tm = 0;
    std::optional<double> change_target_after_mtm; // none: never past it
    double last_avoidance_dir_change_mtm = 0;
    int avoidance_dir = 2;
    std::shared_ptr<Food> target_food;

    // The rings that smooth a sudden change of the drawn length and of the head's place.
    FadeRing lengthFade() { return {fls, flpos, fltg, fl}; }
    FadeRing headFade() { return {fchls, fpos, ftg, fchl}; }
};

} // namespace kv
