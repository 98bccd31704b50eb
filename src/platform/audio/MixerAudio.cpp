#include "platform/audio/MixerAudio.h"

#include "platform/audio/Completions.h"
#include "platform/audio/Mix.h"
#include "platform/audio/SilentAudio.h"
#include "platform/audio/Wav.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace kv {
namespace {

// A mixer channel number that names no channel: none is free, or the sound plays on none.
constexpr int kNoChannel = -1;
// SDL_mixer's channel number for every channel at once.
constexpr int kAllChannels = -1;

// What the mixer's thread needs to hand an end over: the mixer's callback has no user data.
struct Bridge {
    std::mutex mutex;
    Post post;
    std::function<void(int)> ended; // runs on the main thread
    bool open = false;
};

Bridge& bridge() {
    static Bridge b;
    return b;
}

void SDLCALL onChannelFinished(int channel) {
    Bridge& b = bridge();
    std::lock_guard lock(b.mutex);
    if (b.post && b.ended) b.post([ended = b.ended, channel] { ended(channel); });
}

static_assert(MIX_MAX_VOLUME == mix::kVolumeSteps);

// Runs on the mixer's thread, on the sum of every channel. The mixer sums in floating point
// (see openMixerAudio), so what goes over full scale is still whole here.
void SDLCALL limit(void* limiter, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<float*>(stream);
    auto* l = static_cast<Limiter*>(limiter);
    l->process(samples, static_cast<size_t>(bytes) / sizeof(float) / static_cast<size_t>(l->channels()));
}

// The mixer's channels are reused; our channel ids are not. Each mixer channel keeps the ids
// started on it, oldest first: the mixer reports exactly one end per start, in order, so each
// report belongs to the oldest id still waiting, and only the newest id can still be sounding.
struct MixerState {
    explicit MixerState(Post post, int channels) : completions(std::move(post)), started(channels) {}

    void ended(int channel) {
        if (channel < 0 || channel >= static_cast<int>(started.size()) || started[channel].empty()) return;
        ChannelId id = started[channel].front();
        started[channel].pop_front();
        completions.finish(id);
    }

    // The mixer channel on which `id` may still sound, or kNoChannel.
    int sounding(ChannelId id) const {
        for (size_t c = 0; c < started.size(); ++c)
            if (!started[c].empty() && started[c].back() == id) return static_cast<int>(c);
        return kNoChannel;
    }

    Completions completions;
    std::vector<std::deque<ChannelId>> started;
};

class MixerAudio : public Audio {
public:
    MixerAudio(Post post, int channels, int rate, int outputs)
        : state_(std::make_shared<MixerState>(post, channels)), channels_(channels), limiter_(rate, outputs) {
        // Outside the bridge's lock: the mixer's thread takes that lock while it holds its own.
        Mix_SetPostMix(limit, &limiter_);
        Bridge& b = bridge();
        std::lock_guard lock(b.mutex);
        b.post = std::move(post);
        b.ended = [weak = std::weak_ptr<MixerState>(state_)](int channel) {
            if (auto state = weak.lock()) state->ended(channel);
        };
    }

    ~MixerAudio() override {
        // Waits for the mixer's thread to leave the limiter before it goes.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_ChannelFinished(nullptr);
        {
            Bridge& b = bridge();
            std::lock_guard lock(b.mutex);
            b.post = nullptr;
            b.ended = nullptr;
            b.open = false;
        }
        Mix_HaltChannel(kAllChannels);
        for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SoundId load(const Pcm& pcm) override {
        // An empty sound would start without ever reporting an end, and the bookkeeping of
        // its mixer channel counts on one end per start.
        if (pcm.samples.empty()) return kNoSound;
        // Going through a WAV image lets the mixer convert to whatever format the device took.
        std::string wav = encodeWav(pcm);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            log::line(std::string("audio: cannot load a sound: ") + Mix_GetError());
            return kNoSound;
        }
        chunks_.push_back(chunk);
        return static_cast<SoundId>(chunks_.size() - 1);
    }

    std::optional<ChannelId> play(SoundId sound, double volume, Finished finished) override {
        if (sound < 0 || sound >= static_cast<SoundId>(chunks_.size())) return std::nullopt;
        // Picking the channel here lets its volume be set before the first sample sounds.
        int channel = freeChannel();
        if (channel < 0) return std::nullopt;
        Mix_Volume(channel, mix::channelVolume(volume));
        if (Mix_PlayChannel(channel, chunks_[sound], 0) < 0) return std::nullopt;
        ChannelId id = ++next_;
        state_->started[channel].push_back(id);
        state_->completions.expect(id, std::move(finished));
        return id;
    }

    void setVolume(ChannelId id, double volume) override {
        int channel = state_->sounding(id);
        if (channel >= 0) Mix_Volume(channel, mix::channelVolume(volume));
    }

    void stop(ChannelId id) override {
        state_->completions.forget(id);
        int channel = state_->sounding(id);
        if (channel >= 0) Mix_HaltChannel(channel);
    }

    // The mixer runs on its own clock and reports ends itself.
    void tick() override {}
    int channels() const override { return channels_; }

private:
    int freeChannel() const {
        for (int c = 0; c < channels_; ++c)
            if (!Mix_Playing(c)) return c;
        return kNoChannel;
    }

    std::shared_ptr<MixerState> state_;
    int channels_;
    std::vector<Mix_Chunk*> chunks_;
    ChannelId next_ = 0;
    Limiter limiter_;
};

} // namespace

std::unique_ptr<Audio> openMixerAudio(Post post, int channels, std::string& error) {
    {
        Bridge& b = bridge();
        std::lock_guard lock(b.mutex);
        if (b.open) {
            error = "the sound device is already open";
            return nullptr;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Floating point, so that the channels sum without clipping and the limiter sees the true sum:
    // an integer mix would have cut the peaks off before it.
    if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(channels);
    int rate = 0, outputs = 0;
    Mix_QuerySpec(&rate, nullptr, &outputs);
    auto audio = std::make_unique<MixerAudio>(std::move(post), channels, rate, outputs);
    {
        Bridge& b = bridge();
        std::lock_guard lock(b.mutex);
        b.open = true;
    }
    Mix_ChannelFinished(onChannelFinished);
    return audio;
}

std::unique_ptr<Audio> openAudio(Clock& clock, Post post, bool device, int channels) {
    if (device) {
        std::string error;
        if (auto audio = openMixerAudio(post, channels, error)) return audio;
        log::line("audio: no sound device (" + error + "), the game runs silent");
    }
    return std::make_unique<SilentAudio>(clock, std::move(post), channels);
}

} // namespace kv
