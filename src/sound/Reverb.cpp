#include "sound/Reverb.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

class Comb {
public:
    Comb(size_t length, float feedback, float damping) : line_(length), feedback_(feedback), damping_(damping) {}
    float step(float in) {
        float out = line_[at_];
        low_ = out + damping_ * (low_ - out);
        line_[at_] = in + feedback_ * low_;
        if (++at_ == line_.size()) at_ = 0;
        return out;
    }

private:
    std::vector<float> line_;
    float feedback_, damping_, low_ = 0;
    size_t at_ = 0;
};

class AllPass {
public:
    explicit AllPass(size_t length) : line_(length) {}
    float step(float in) {
        float held = line_[at_];
        line_[at_] = in + 0.5f * held;
        if (++at_ == line_.size()) at_ = 0;
        return held - in;
    }

private:
    std::vector<float> line_;
    size_t at_ = 0;
};

} // namespace

std::vector<float> roomOf(const std::vector<float>& send, int rate) {
    // A room's ring is dull and diffuse: it runs at half the rate, on pairs of samples averaged,
    // and is drawn back out between its samples in straight lines.
    const int half = rate / 2;
    std::vector<float> in(send.size() / 2);
    for (size_t i = 0; i < in.size(); ++i) in[i] = 0.5f * (send[2 * i] + send[2 * i + 1]);

    // Lengths of 25 to 31 ms, none a simple multiple of another, so the echoes do not pile up on
    // one pitch.
    auto len = [half](int at44k) { return static_cast<size_t>(std::max(1L, std::lround(at44k * half / 44100.0))); };
    Comb combs[] = {{len(1116), 0.8f, 0.3f}, {len(1188), 0.8f, 0.3f}, {len(1277), 0.8f, 0.3f}, {len(1356), 0.8f, 0.3f}};
    AllPass passes[] = {AllPass(len(556)), AllPass(len(225))};
    auto step = [&](float x) {
        float sum = 0;
        for (Comb& c : combs) sum += c.step(x);
        for (AllPass& p : passes) sum = p.step(sum);
        return 0.25f * sum;
    };
    // The ring falls by some 75 dB a second: what came more than two seconds before does not matter.
    const size_t lead = std::min(in.size(), static_cast<size_t>(2 * half));
    for (size_t i = in.size() - lead; i < in.size(); ++i) step(in[i]);
    std::vector<float> ring(in.size());
    for (size_t i = 0; i < in.size(); ++i) ring[i] = step(in[i]);

    std::vector<float> wet(send.size());
    for (size_t k = 0; k < ring.size(); ++k) {
        float next = ring[k + 1 < ring.size() ? k + 1 : 0];
        wet[2 * k] = ring[k];
        wet[2 * k + 1] = 0.5f * (ring[k] + next);
    }
    // An odd last sample.
    if (wet.size() % 2) wet.back() = ring.empty() ? 0 : ring[0];
    return wet;
}

} // namespace kv
