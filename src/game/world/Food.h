#pragma once

#include <memory>

namespace kv {

struct FoodBatch;
struct Snake;

// One pellet.
struct Food {
    double xx = 0, yy = 0;
    double rx = 0, ry = 0; // drawn position; differs from the position while being eaten
    int sx = 0, sy = 0;    // sector, set by whoever makes the pellet
    FoodBatch* food_batch = nullptr; // the batch drawing it once fully grown
    double rsp = 1;        // growth speed: 2 for food dropped by snakes
    int cv = 0;            // colour index
    int cv2 = 0;           // size class among the colour's food images
    double sz = 0;
    double rad = 0, lrrad = 0; // drawn radius factor, now and in the previous frame
    double fw = 0, fh = 0, fw2 = 0, fh2 = 0; // food image size and halves
    double fr = 0;         // growth, 0..1
    bool eaten = false;
    // The eater; expired once that snake has left the world.
    std::weak_ptr<Snake> eaten_by;
    double eaten_fr = 0;   // progress of being eaten, 0..1
};

} // namespace kv
