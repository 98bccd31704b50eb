#pragma once

#include "game/world/World.h"
#include "game/world/WorldState.h"
#include "platform/core/Matrix.h"
#include "platform/core/Random.h"
#include "render/DisplayState.h"
#include "render/ImageState.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class Framework;
class Glyphs;
class Root;
class Skins;
class Textures;
struct ControlsState;
struct Finger;
struct LeaderboardState;

// What the renderer reads of the controller besides the state structs.
struct RendererLinks {
    const bool& choosing_skin;
    const double& fr;
    const Textures& textures;
    const Glyphs& glyphs;
    const Skins& skins;
    const std::string& lang;
    // The arrow fingers: a lifted arrow's flight and whether any was drawn are kept there.
    ControlsState& controls;
    // The leaderboard's lines, marked drawn once they are.
    LeaderboardState& board;
};

// The drawing of the match: the layers, the camera and zoom, the background, the snakes with their names and
// antennas, the arena's border, the steering arrows and the HUD's lines. It writes the layers, the screen's size, the
// camera, the culling boxes, the body layout, the antenna nodes, the arrows' flight and the batches; the rest it reads.
class Renderer {
public:
    // `random` jitters the antenna nodes, from the game's one stream.
    Renderer(WorldState& state, DisplayState& display, ImageState& images, World& world, const RendererLinks& links,
             Random& random);

    // Every layer under `root`, once, in drawing order.
    void buildLayers(Root& root);
    // The view box and the root's scale, so that the screen is 480 logical units high.
    void fitStage(Framework& gpu, int stageWidth, int stageHeight);
    // The logical screen size from the view box.
    void layoutScreen();
    // The background tiles for the screen's size, as one static batch.
    void rebuildBackground();
    // The game holder takes the game scale.
    void grsz();
    // The camera follows the player's snake and zooms by its length.
    void cameraStep();
    // The antenna of `s` behind its head, into the snake batch, while near the view.
    void drawAntenna(Snake& s, int segmentCount, double alpha);
    // A dark band beyond the arena's edge, drawn only near it.
    void drawBorder();
    // Arrows under the player's fingers, around the screen's centre.
    void drawArrows();
    // Every snake, names under bodies, the newest on top.
    void drawSnakes();
    // The length and rank lines and the leaderboard, when they changed.
    void drawHud();
    // Lays the body image positions of one snake into `segments` (sgp of them).
    void layBodySegments(const Snake& s);
    // One visible snake with its shadows, body, antenna, glows and head parts.
    void drawBody(Snake& s);
    // Whether (x, y) lies in the box around the view where bodies are drawn.
    bool inBodyBox(double x, double y) const;

private:
    static constexpr int kShadowGroup = 3; // neighbouring shadows drawn as one ring

    void zoomStep();
    void springNodes(Snake& s, double link);
    void drawAntennaLinks(const Snake& s, double alpha);
    void drawBulb(Snake& s, double alpha);
    void drawArrow(const Finger& f);
    void drawName(const Snake& s);
    Segment& nextSegment();
    void addSegment(double x, double y, Turn turn);
    void addStepSegment(double x, double y, double dx, double dy);
    void turnSegments();
    void spaceStep(double ax, double ay, double sx, double sy, double length, double sep, double& travelled);
    bool endsHere(const Snake& s, int i, double ax, double ay, double travelled, double offLength) const;
    double segmentScale(const Snake& s, int j) const;
    void layShadows(const Snake& s, int count, double pixels);
    void shadowRing(const Snake& s, ShadowRing& ring, double pixels) const;
    TexelRect shadowHole(const Snake& s, int j, const Matrix& ring) const;
    void drawShadow(const ShadowRing& ring, const QuadRegion& region);
    void bodyImageScale(const Snake& s, int j, double& sx, double& sy) const;
    void lookBodyImages(const Snake& s);
    void lookBodyColours(const Snake& s);
    void placeBodyImages(double pixels);
    ImagePlace placeBodyImage(int j, double pixels) const;
    void drawBodyImage(int j, double alpha);
    TexelRect bodyHole(int j) const;
    Image* colourImage(const std::vector<std::shared_ptr<Image>>& images, int colour) const;
    void drawGlows(const Snake& s, int g, double alpha, double boost);
    void drawHeadParts(const Snake& s, double alpha);

    WorldState& w;
    DisplayState& d;
    ImageState& img;
    World& world;
    RendererLinks t;
    Random& random;
};

} // namespace kv
