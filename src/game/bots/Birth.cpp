#include "game/bots/Bots.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr size_t kMaxSnakes = 15;   // the player's and the fading dead ones included
constexpr double kBirthGap = 800;   // ms between birth attempts
constexpr double kBirthRing = 1200; // distance of a new head from the player's head
constexpr double kClearance = 160;  // no new point this close to a body in both x and y
constexpr int kIdDraws = 20;
constexpr int kNoFreeId = -1; // every draw was an id in use

int scaled(int base, double span, double q) { return base + static_cast<int>(std::floor(span * q)); }
} // namespace

int botPoints(int playerScore, double r) {
    const double q = r * r; // most snakes stay small; a few are long
    if (playerScore > 100000) return scaled(13, 190, q);
    if (playerScore > 20000) return scaled(8, 170, q);
    if (playerScore > 7000) return scaled(4, 150, q);
    if (playerScore > 5000) return scaled(4, 130, q);
    if (playerScore > 2000) return scaled(3, 110, q);
    return scaled(2, 100, q);
}

// 126 to 462: how far off a snake starts to flee from bodies.
double botCowardice(double r) { return 84 * (1.5 + r * 4); }

// An id that no living snake has; kNoFreeId when every draw was taken.
int Bots::freeId() {
    for (int i = 0; i < kIdDraws; ++i) {
        const int id = static_cast<int>(10 + random.next() * 65000);
        if (!w.os.contains(id)) return id;
    }
    return kNoFreeId;
}

void Bots::birth() {
    if (!w.snake || w.snakes.size() >= kMaxSnakes) return;
    if (t.currentTime - last_fake_snake_creation_tm <= kBirthGap) return;
    last_fake_snake_creation_tm = t.currentTime;
    const Snake& player = *w.snake;

    const int id = freeId();
    if (id == kNoFreeId) return;

    int skin = static_cast<int>(random.next() * 9);
    if (random.next() < 0.75) skin = std::min(w.max_skin_cv, static_cast<int>(random.next() * (w.max_skin_cv + 1)));

    double a = random.next() * WorldState::pi2;
    const double hx = std::trunc(player.xx + std::cos(a) * kBirthRing);
    const double hy = std::trunc(player.yy + std::sin(a) * kBirthRing);

    const std::string* nick = nullptr;
    if (!t.fake_names.empty()) {
        const size_t count = t.fake_names.size();
        nick = &t.fake_names[std::min(count - 1, static_cast<size_t>(random.next() * count))];
    }

    const int n = botPoints(world.lengthScore(player), random.next());

    // Facing back towards the player's side, give or take a quarter of a right angle.
    a += random.next() * 0.9 - 0.45;
    const double heading = a + WorldState::pi1;
    if (!layBody(hx, hy, a, n)) return;

    SnakePoints pts = world.takeBody();
    pts.reserve(body.size());
    for (auto it = body.rbegin(); it != body.rend(); ++it) pts.push_back(world.takePoint(it->x, it->y, it->dx, it->dy));

    auto s = world.newSnake(id, hx, hy, skin, heading, std::move(pts));
    // Copied into the record's own room: a recycled record has one.
    if (nick) s->nick = *nick;
    s->wang = heading;
    s->sp = w.normalSpeed1;
    s->spang = std::min(1.0, s->sp / w.spangdv);
    s->fam = 0;
    s->cowardice = botCowardice(random.next());
    world.updateSize(*s);
    s->sep = s->wsep;
    world.snl(*s);
}

// Lays n points outwards from the head along a slowly bending line, head end first. Fails at the
// first point outside the arena or too close to a body, so a birth never starts inside a collision.
bool Bots::layBody(double hx, double hy, double& a, int n) {
    body.clear();
    double x = hx, y = hy;
    for (int i = 0; i < n; ++i) {
        const double dx = std::cos(a) * w.msl, dy = std::sin(a) * w.msl;
        x += dx;
        y += dy;
        if (std::hypot(x - w.gameRadius, y - w.gameRadius) > w.gameRadius98) return false;
        if (crowded(x, y)) return false;
        body.push_back({x, y, dx, dy});
        a += 3 * (random.next() - 0.5) / n;
    }
    return true;
}

bool Bots::crowded(double x, double y) const {
    for (size_t i = w.snakes.size(); i-- > 0;) {
        const auto& pts = w.snakes[i]->pts;
        for (size_t j = pts.size(); j-- > 0;) {
            const SnakePoint& p = *pts[j];
            if (p.dying) break;
            if (std::abs(p.xx - x) < kClearance && std::abs(p.yy - y) < kClearance) return true;
        }
    }
    return false;
}

} // namespace kv
