#pragma once

#include "game/world/World.h"
#include "platform/core/Random.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace kv {

class Image;
class QuadBatch;
class Sprite;

// Controller fields the food reads but does not own: the ticks of this frame, the food box
// around the view that the camera keeps, and the two places of the display tree it draws into
// (empty until the display root exists).
struct FoodLinks {
    const double& vfr;
    const double& fpx1;
    const double& fpy1;
    const double& fpx2;
    const double& fpy2;
    const std::shared_ptr<QuadBatch>& moving_food_batch;
    const std::shared_ptr<Sprite>& food_layer;
};

// The food around the player: new pellets near the player's head, removal of far food, eating
// and growth, the growing and swallowing animation, and the per-sector batches that draw fully
// grown food without any cost per frame until one of their pellets leaves.
class FoodField {
public:
    // Works on the world's food; `random` picks the places, sizes and colours of new pellets.
    FoodField(WorldState& state, World& world, const FoodLinks& links, Random& random);

    // Every frame of a match, right after the player's steering: now and then a pellet appears
    // 300 to 1250 units from the player's head, more often while food is scarce.
    void regenerate();
    // First in the 100 ms step: food 1600 or more from the player's head in x or y leaves.
    void cull();
    // In the 100 ms step, for a living snake right before its boost cost: every pellet within
    // reach of its mouth is taken and turned into growth.
    void eat(const std::shared_ptr<Snake>& snake);
    // Every frame after the snakes moved: pellets grow in, are pulled into their eater's mouth,
    // and those in motion near the view are drawn into the moving-food batch.
    void animate();

    // Renderer, once the culling boxes are known: a sector batch shows while its sector
    // touches the food box.
    void showBatches();
    // Renderer: batches that lost a pellet are refilled from their food, and batches left
    // without food become free for any sector.
    void rebuildBatches();
    // The match reset: every batch emptied and free, nothing in motion.
    void clear();

    // Food images by colour (pivot at the centre, additive). Until the art installs its own,
    // each colour has a blank 64 × 64 image on one shared placeholder texture.
    std::vector<std::shared_ptr<Image>> images;

    // The moving-food batch got at least one image in the last animation.
    bool has_moving_food = false;

    // The player's snake took a pellet; silent until the controller installs it.
    std::function<void()> playerAte = [] {};

private:
    void join(Food& f);
    FoodBatch& batchFor(int sx, int sy);
    FoodBatch& newBatch();
    void addToBatch(FoodBatch& b, const Food& f);
    Image& imageOf(const Food& f);
    void swallow(Food& f, const Snake& eater);
    void growIn(Food& f);
    // The drawn radius factor of a pellet at growth fr, 0 <= fr < 1.
    double grownRadius(double fr);
    bool inFoodBox(double x, double y) const;

    WorldState& w;
    World& world;
    FoodLinks t;
    Random& random;
    // The growth last turned into a radius, and that radius (none yet: NaN equals nothing).
    double last_growth = std::numeric_limits<double>::quiet_NaN();
    double last_radius = 0;
};

// Drawn scale of a pellet of size `sz` at full growth.
inline double foodScale(double sz) { return 1.35 * (sz / 16 + 0.2); }

} // namespace kv
