/*
 * Moves and draws a snake's antenna as a chain of nodes ending in a bulb. drawAntenna pins node 0
 * behind the head and sets up the others, springNodes moves them outward from the head, then the
 * links and the bulb go into the snake batch. Positions and velocities live in the Snake between
 * redraws, so each step continues from the last one.
 */
#include "render/Renderer.h"

#include "render/TableAngle.h"

#include <cmath>

namespace kv {

namespace {
// Node 0 is the anchor behind the head, the last node the bulb.
constexpr int kNodes = static_cast<int>(kAntennaNodes);

// a brought into [-pi, pi]. Not World::angleDifference: that one takes a detour through
// [0, 2pi), which rounds differently for small negative angles and turns -pi into pi.
double halfTurns(double a) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 3.5
    // becomes about -2.78.
    a = std::fmod(a, WorldState::pi2);
    if (a > WorldState::pi1) return a - WorldState::pi2;
    if (a < -WorldState::pi1) return a + WorldState::pi2;
    return a;
}
} // namespace

// The antenna trails behind the head like a soft spring; every step runs once per redraw.
void Renderer::drawAntenna(Snake& s, int segmentCount, double alpha) {
    double ux = std::cos(s.ang), uy = std::sin(s.ang);
    double kx = s.xx - ux * 8 * s.sc, ky = s.yy - uy * 8 * s.sc;
    if (segmentCount < 2 || kx < d.apx1 || kx > d.apx2 || ky < d.apy1 || ky > d.apy2) {
        // Clearing the flag makes the antenna start afresh when it comes back into view, instead
        // of springing over from where it was last seen.
        s.antenna_shown = false;
        return;
    }
    for (auto* nodes : {&s.atx, &s.aty, &s.atvx, &s.atvy})
        if (nodes->size() < kNodes) nodes->resize(kNodes, 0);
    s.atx[0] = kx;
    s.aty[0] = ky;
    double link = 4 * s.sc;
    if (t.choosing_skin) {
        for (int j = 1; j < kNodes; ++j) {
            // On the skin screen the nodes drift toward smaller x while a wave runs along them,
            // each node 7/8 radian behind the one before.
            s.atvx[j] -= 0.3;
            s.atvy[j] += 0.14 * std::cos(t.fr / 23 - 7.0 * j / 8);
        }
    } else if (!s.antenna_shown) {
        s.antenna_shown = true;
        for (int j = 1; j < kNodes; ++j) {
            // Lays the chain out straight behind the head: at scale 1 the nodes sit 4, 8, 12 and
            // so on from the anchor.
            s.atx[j] = kx - ux * j * link;
            s.aty[j] = ky - uy * j * link;
        }
    }
    springNodes(s, link);
    drawAntennaLinks(s, alpha);
    drawBulb(s, alpha);
}

void Renderer::springNodes(Snake& s, double link) {
    for (int j = 1; j < kNodes; ++j) {
        // The parent node has already moved in this pass, so motion travels down the chain. Up to
        // one unit of noise on each axis keeps the antenna trembling.
        double qx = s.atx[j - 1] + (random.next() * 2 - 1);
        double qy = s.aty[j - 1] + (random.next() * 2 - 1);
        double theta = antennaAngle(w.at2lt, s.atx[j] - qx, s.aty[j] - qy);
        // The goal lies one link from the jittered parent, in the direction the node already has,
        // so the spring corrects length and doesn't straighten the chain.
        double tx = qx + link * std::cos(theta), ty = qy + link * std::sin(theta);
        s.atvx[j] += (tx - s.atx[j]) * 0.1;
        s.atvy[j] += (ty - s.aty[j]) * 0.1;
        s.atx[j] += s.atvx[j];
        s.aty[j] += s.atvy[j];
        s.atvx[j] *= 0.88;
        s.atvy[j] *= 0.88;
        double dx = s.atx[j] - s.atx[j - 1], dy = s.aty[j] - s.aty[j - 1];
        // A link may shrink but not stretch: with a link of 4, a node 5 away is put back at 4
        // along the same direction. Its velocity is left alone.
        if (dx * dx + dy * dy > link * link) {
            double back = antennaAngle(w.at2lt, dx, dy);
            s.atx[j] = s.atx[j - 1] + link * std::cos(back);
            s.aty[j] = s.aty[j - 1] + link * std::sin(back);
        }
    }
}

void Renderer::drawAntennaLinks(const Snake& s, double alpha) {
    if (!img.antenna_segment_ii) return;
    Image& image = *img.antenna_segment_ii;
    image.alpha = alpha * s.blba;
    image.color = s.atc2;
    // Links are drawn from the bulb back to the anchor, with (tx, ty) as the end still to be
    // joined.
    double tx = s.atx[kNodes - 1], ty = s.aty[kNodes - 1];
    for (int j = kNodes - 2; j >= 0; --j) {
        double dx = tx - s.atx[j], dy = ty - s.aty[j];
        // A very short link is skipped without moving (tx, ty), so the next one spans the gap and
        // the line stays joined.
        if (std::abs(dx) + std::abs(dy) < 1) continue;
        image.x = s.atx[j];
        image.y = s.aty[j];
        image.rotation = antennaAngle(w.at2lt, dx, dy);
        // Stretches the image to the link's length: a distance of 4 with an image width of 8 gives
        // 0.5.
        image.scaleX = world.tableDistance(dx, dy) / img.antenna_width;
        image.scaleY = 0.3 * s.sc;
        d.snake_batch->addImage(image);
        tx = s.atx[j];
        ty = s.aty[j];
    }
}

void Renderer::drawBulb(Snake& s, double alpha) {
    if (!s.bulb) return;
    Image& bulb = *s.bulb;
    bulb.alpha = alpha * s.blba;
    bulb.rotation = 0;
    if (s.abrot) {
        double last = antennaAngle(w.at2lt, s.atx[kNodes - 1] - s.atx[kNodes - 2], s.aty[kNodes - 1] - s.aty[kNodes - 2]);
        // Turns the bulb 15% of the way toward the last link's direction, by the shorter way
        // round. From 3 to -3 the raw difference is -6, which becomes about +0.28, so it turns by
        // about 0.04.
        const double v = halfTurns(last - s.atba);
        s.atba = std::fmod(s.atba + 0.15 * v, WorldState::pi2);
        bulb.rotation = s.atba;
    }
    bulb.scaleX = bulb.scaleY = s.bsc * s.sc;
    bulb.x = s.atx[kNodes - 1];
    bulb.y = s.aty[kNodes - 1];
    d.snake_batch->addImage(bulb);
}

} // namespace kv
