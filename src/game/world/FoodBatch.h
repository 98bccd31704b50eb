#pragma once

#include <memory>

namespace kv {

class QuadBatch;

// The fully grown food of one square sector, drawn in one call. Batches are reused for other
// sectors once empty and never destroyed.
struct FoodBatch {
    std::shared_ptr<QuadBatch> batch; // also a child of the food layer
    int xx = 0, yy = 0;   // world position of the sector's corner
    int xx2 = 0, yy2 = 0; // the opposite corner
    int sx = 0, sy = 0;   // the sector
    int count = 0;        // food in the batch
    bool regenerating = false; // must be rebuilt from its food
    bool shown = false;
    bool used = false; // belongs to a sector
};

} // namespace kv
