#pragma once

#include "game/world/World.h"
#include "game/world/WorldState.h"
#include "platform/core/Random.h"
#include "render/DisplayState.h"
#include "render/ImageState.h"

namespace kv {

// What the renderer reads of the controller besides the state structs.
struct RendererLinks {
    const bool& choosing_skin;
    const double& fr;
};

// The drawing of the match: the camera and zoom, the snakes' antennas and the arena's border. It writes the camera,
// the culling boxes and the antenna nodes; the rest it reads.
class Renderer {
public:
    // `random` jitters the antenna nodes, from the game's one stream.
    Renderer(WorldState& state, DisplayState& display, ImageState& images, World& world, const RendererLinks& links,
             Random& random);

    // The game holder takes the game scale.
    void grsz();
    // The camera follows the player's snake and zooms by its length.
    void cameraStep();
    // The antenna of `s` behind its head, into the snake batch, while near the view.
    void drawAntenna(Snake& s, int segmentCount, double alpha);
    // A dark band beyond the arena's edge, drawn only near it.
    void drawBorder();

private:
    void zoomStep();
    void springNodes(Snake& s, double link);
    void drawAntennaLinks(const Snake& s, double alpha);
    void drawBulb(Snake& s, double alpha);

    WorldState& w;
    DisplayState& d;
    ImageState& img;
    World& world;
    RendererLinks t;
    Random& random;
};

} // namespace kv
