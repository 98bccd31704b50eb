#pragma once

#include "game/world/ControlMode.h"
#include "game/world/FadeRing.h"
#include "game/world/Food.h"
#include "game/world/FoodBatch.h"
#include "game/world/Snake.h"
#include "game/world/SnakePointDeadpool.h"
#include "platform/core/RecordPool.h"

#include <array>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace kv {

// Spare snake records and bodies kept room for: far more than an arena's snakes, living and
// fading, so that the lists never grow in a match.
constexpr size_t kSpareRecords = 64;

// An empty list with room for n entries.
template <typename T> std::vector<T> withRoom(size_t n) {
    std::vector<T> list;
    list.reserve(n);
    return list;
}

// The world's fields, held by the controller as its `state`: the records and their
// containers, the constants of motion, the shared tables and the steering input.
struct WorldState {
    // --- angle constants: 65536 steps per turn
    static constexpr double pm2 = 10430.3783504705;            // steps per radian
    static constexpr double plm = 0.0000958737992428526;       // radians per step
    // Full precision: a heading exactly opposite must differ by exactly pi, not by a hair more.
    static constexpr double pih = std::numbers::pi / 2;
    static constexpr double pi1 = std::numbers::pi;
    static constexpr double pi2 = 2 * std::numbers::pi;

    // --- arena
    double gameRadius = 16384;
    double gameRadius98 = 0.98 * 16384;
    int sector_size = 480;

    // --- records
    // Blocks for the records' bookkeeping (the shared counts of snakes and pellets, the id map's
    // entries). Freed blocks are kept for the next record, so that births, deaths and dropped
    // food allocate nothing once a match has warmed up. Declared first: it outlives every
    // record and every weak reference to one.
    RecordPool record_memory;
    // Snakes that left the world, their buffers kept for the next birth (Records.cpp).
    std::vector<std::unique_ptr<Snake>> spare_snakes = withRoom<std::unique_ptr<Snake>>(kSpareRecords);
    // Empty point lists with their room, handed to whoever lays out a new body.
    std::vector<std::vector<std::unique_ptr<SnakePoint>>> spare_bodies =
        withRoom<std::vector<std::unique_ptr<SnakePoint>>>(kSpareRecords);
    SnakePointDeadpool points_dp;

    std::vector<std::shared_ptr<Snake>> snakes; // newest at index 0
    // Living snakes by id.
    std::unordered_map<int, std::shared_ptr<Snake>, std::hash<int>, std::equal_to<int>,
                       PoolAllocator<std::pair<const int, std::shared_ptr<Snake>>>>
        os{&record_memory};
    std::shared_ptr<Snake> snake; // the player's (or the preview) snake; also in snakes
    // Valid entries are 0..totalFoods. Slots above keep pellets that left the world, so that a
    // new pellet can reuse one nobody refers to any more.
    std::vector<std::shared_ptr<Food>> foods;
    int totalFoods = -1;
    std::vector<std::unique_ptr<FoodBatch>> food_batches;

    // --- constants of motion; a match sets its own values of the speeds and the length tables
    double msl = 42; // spacing of points when a body is laid out at once
    int max_skin_cv = 43;
    double normalSpeed1 = 4.25;
    double normalSpeed2 = 0.5;
    double normalSpeed3 = 12;
    double spangdv = 4.8;
    double mamu = 0.033;
    double cst = 0.43;
    double mscps = 0;
    std::vector<double> fmlts, fpsls; // length tables

    // --- tables
    std::vector<double> angx, angy, angx4, angy4; // 65536 steps
    std::vector<double> at2lt, dist16t;           // 256 x 256, built with the display root
    std::array<double, lfc> lfas{};
    std::array<double, rfc> rfas{};
    std::array<double, hfc> hfas{};

    // --- steering input, written by the touch controls
    ControlMode control_mode = ControlMode::arrows;
    double xm = 0, ym = 0;     // steering point, centre frame
    double lsxm = 0, lsym = 0; // the point last turned into a target
    double twang = 0;          // arrow-mode heading
    double jsx = 0, jsy = 0;   // joystick centre
    bool snake_wmd = false;    // boost requested

    // --- read and written across areas
    double gsc = 1.01;    // game scale: bounds the drawing spacing of small snakes
    bool wumsts = false;  // the player's length must be redrawn
};

} // namespace kv
