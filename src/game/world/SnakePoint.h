#pragma once

#include <array>

namespace kv {

// One point of a body trail. Points moved by the tightening pass keep easing records so that
// they are drawn gliding from their old place instead of jumping.
struct SnakePoint {
    // Room for easing records. A record lives 92 half-ticks (46 ticks) and a point gains one each
    // time its snake lays a point, which takes at least 42 / (14 / 4) = 12 ticks at full boost:
    // four records at most. The rest is margin.
    static constexpr int kEasings = 8;

    // The offset an easing record eases away.
    struct Offset {
        double x = 0, y = 0;
    };

    // What every step reads of every point comes first, the records right after it, so that a
    // point with a record or two is read from two cache lines.
    double xx = 0, yy = 0;
    double fx = 0, fy = 0; // drawn offset: the sum of the active easing records
    double da = 0;         // fade of a dying point, 0..1
    int eiu = 0;           // records in use: the first `eiu` of `ages` and `eases`
    bool dying = false;
    // Easing records, held in the point itself so that laying points allocates nothing: their
    // ages in half-ticks and their offsets.
    std::array<int, kEasings> ages{};
    std::array<Offset, kEasings> eases{};
    double ebx = 0, eby = 0; // offset from the previous point when this one was laid

    // Makes the point fresh at (x, y) for a new place in a body.
    void reset(double x, double y, double offsetX, double offsetY);
    // Appends an easing record of the given offset, age 0. With every slot taken the oldest
    // record ends early, which only shortens a glide that has nearly finished.
    void addEasing(double offsetX, double offsetY);
    // Drops record `slot` by moving the last one into its place.
    void dropEasing(int slot);
};

} // namespace kv
