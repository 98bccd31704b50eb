#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// A snake nobody holds any more goes back to the world with its buffers; its live points go to
// the pool of points. Weak references (a pellet's eater) expire as for a deleted snake.
struct ReturnSnake {
    WorldState* w;
    void operator()(Snake* s) const noexcept {
        std::unique_ptr<Snake> held(s);
        try {
            for (auto& p : held->pts) {
                p->dying = false;
                w->points_dp.add(std::move(p));
            }
            held->pts.clear();
            w->spare_snakes.push_back(std::move(held));
        } catch (const std::bad_alloc&) {
            // Out of memory: the snake is simply deleted.
        }
    }
};

// Fresh fields, with the capacity of the lists and the name kept.
void clearKeepingRoom(Snake& s) {
    SnakePoints pts = std::move(s.pts);
    std::vector<int> rbcs = std::move(s.rbcs);
    std::string nick = std::move(s.nick);
    std::array<std::vector<double>, 4> antenna{std::move(s.atx), std::move(s.aty), std::move(s.atvx), std::move(s.atvy)};
    s = Snake{};
    pts.clear();
    rbcs.clear();
    nick.clear();
    for (auto& nodes : antenna) nodes.clear();
    s.pts = std::move(pts);
    s.rbcs = std::move(rbcs);
    s.nick = std::move(nick);
    s.atx = std::move(antenna[0]);
    s.aty = std::move(antenna[1]);
    s.atvx = std::move(antenna[2]);
    s.atvy = std::move(antenna[3]);
}
} // namespace

std::shared_ptr<Snake> World::takeSnake() {
    std::unique_ptr<Snake> record;
    if (w.spare_snakes.empty()) {
        record = std::make_unique<Snake>();
        record->rbcs.reserve(kSkinColoursRoom);
        for (auto* nodes : {&record->atx, &record->aty, &record->atvx, &record->atvy}) nodes->reserve(kAntennaNodes);
    } else {
        record = std::move(w.spare_snakes.back());
        w.spare_snakes.pop_back();
        clearKeepingRoom(*record);
    }
    return {record.release(), ReturnSnake{&w}, PoolAllocator<Snake>(&w.record_memory)};
}

SnakePoints World::takeBody() {
    if (w.spare_bodies.empty()) return {};
    SnakePoints body = std::move(w.spare_bodies.back());
    w.spare_bodies.pop_back();
    return body;
}

std::shared_ptr<Snake> World::newSnake(int id, double x, double y, int skin, double angle, SnakePoints points) {
    auto s = takeSnake();
    s->id = id;
    s->xx = x;
    s->yy = y;

    if (skin != 42 && skin > w.max_skin_cv) skin %= 8;
    if (setSkin) setSkin(*s, skin);
    else s->rcv = skin;

    s->fnfr = 0;
    s->na = 1;
    s->chl = 0;
    s->tsp = 0;
    s->sfr = 0;

    // Each channel of the name colour gets its own small random lift.
    const uint32_t base = paletteColour ? paletteColour(s->cv) : 0;
    s->rr = std::min(255, channel(base, 16) + static_cast<int>(random.next() * 20));
    s->gg = std::min(255, channel(base, 8) + static_cast<int>(random.next() * 20));
    s->bb = std::min(255, channel(base, 0) + static_cast<int>(random.next() * 20));
    s->cs = static_cast<uint32_t>(s->rr << 16 | s->gg << 8 | s->bb);

    s->sc = 1;
    s->sc13 = 1;
    s->lsz = 29;
    s->ssp = w.normalSpeed1 + w.normalSpeed2;
    s->fsp = s->ssp + 0.1;
    s->msp = w.normalSpeed3;
    s->sep = s->wsep = t.bsep;

    s->ehang = s->wehang = angle;
    s->ehl = 1;
    s->msl = 42;
    s->fam = 0;
    s->ang = s->wang = angle;
    s->sp = 2;

    // The snake's own (empty) list keeps its room for the next body laid out.
    if (s->pts.capacity() > 0) w.spare_bodies.push_back(std::move(s->pts));
    s->pts = std::move(points);
    // Room for the longest body the length tables allow and its fading tail, so that growing
    // never moves the list in a match.
    s->pts.reserve(std::max<size_t>(128, static_cast<size_t>(w.mscps) + 128));
    s->sct = static_cast<int>(s->pts.size());
    if (!s->pts.empty() && s->pts.front()->dying) s->sct -= 1;

    s->tl = s->sct + s->fam;
    s->cfl = s->tl;
    s->scang = 1;
    s->normal_speed = w.normalSpeed1 + w.normalSpeed2;
    s->dead_amt = 0;
    s->alive_amt = 0;

    s->ltipx = x + std::cos(angle) * 29 / 2;
    s->ltipy = y + std::sin(angle) * 29 / 2;
    s->hlt = true;

    measureBody(*s);
    w.snakes.insert(w.snakes.begin(), s);
    w.os[id] = s;
    return s;
}

std::unique_ptr<SnakePoint> World::takePoint(double x, double y, double ebx, double eby) {
    auto p = w.points_dp.get();
    if (!p) p = std::make_unique<SnakePoint>();
    p->reset(x, y, ebx, eby);
    return p;
}

void World::snl(Snake& s) {
    const double old = s.tl;
    s.tl = s.sct + std::min(1.0, s.fam);
    // Near the view the drawn length glides to the new value instead of jumping.
    if (s.iiv) s.lengthFade().start(s.tl - old, w.lfas);
    if (&s == w.snake.get()) w.wumsts = true;
}

void World::updateSize(Snake& s) {
    s.sc = std::min(6.0, 1 + (s.sct - 2) / 106.0);
    s.sc13 = std::pow(s.sc, 1.3);
    s.lsz = 29 * s.sc;
    const double q = (7 - s.sc) / 6;
    s.scang = 0.13 + 0.87 * q * q;
    s.normal_speed = s.ssp = w.normalSpeed1 + w.normalSpeed2 * s.sc;
    s.fsp = s.ssp + 0.1;
    // Zoomed far out, discs closer than a few pixels would only cost drawing time.
    s.wsep = std::max(t.bsep * s.sc, 4.5 / w.gsc);
}

int World::tailIndex(const Snake& s) {
    for (size_t i = 0; i < s.pts.size(); ++i)
        if (!s.pts[i]->dying) return static_cast<int>(i);
    return -1;
}

void World::emptyWorld() {
    w.snake.reset();
    w.snakes.clear();
    w.os.clear();
    w.totalFoods = -1;
}

} // namespace kv
