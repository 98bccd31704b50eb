#pragma once

#include "platform/audio/Audio.h"

#include <memory>
#include <unordered_map>

namespace kv {

// The pending end notifications of the channels now playing. Delivery goes through the
// main-thread queue and checks again on arrival, so a channel stopped in between, or a device
// destroyed in between, never calls back.
class Completions {
public:
    // Notifications reach the main thread through `post`.
    explicit Completions(Post post);

    // Keeps `finished` for the end of `channel`; forgetting it drops it unheard.
    void expect(ChannelId channel, Audio::Finished finished);
    void forget(ChannelId channel);
    // Posts the notification of a channel that ended by itself.
    void deliver(ChannelId channel);
    // Runs it now; for callers already on the main thread.
    void finish(ChannelId channel) { finish(*table_, channel); }

private:
    using Table = std::unordered_map<ChannelId, Audio::Finished>;
    static void finish(Table& table, ChannelId channel);

    Post post_;
    std::shared_ptr<Table> table_ = std::make_shared<Table>();
};

} // namespace kv
