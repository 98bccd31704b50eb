/*
 * Keeps one callback per channel and removes it on finish or forget, so a later delivery finds
 * nothing to run.
 */
#include "platform/audio/Completions.h"

#include <utility>

namespace kv {

Completions::Completions(Post post) : post_(std::move(post)) {}

void Completions::expect(ChannelId channel, Audio::Finished finished) {
    (*table_)[channel] = std::move(finished);
}

void Completions::forget(ChannelId channel) { table_->erase(channel); }

void Completions::deliver(ChannelId channel) {
    post_([weak = std::weak_ptr<Table>(table_), channel] {
        if (auto table = weak.lock()) finish(*table, channel);
    });
}

void Completions::finish(Table& table, ChannelId channel) {
    auto it = table.find(channel);
    if (it == table.end()) return;
    // Taken out before it runs, so the callback may change the table itself without upsetting the
    // iterator.
    Audio::Finished finished = std::move(it->second);
    table.erase(it);
    if (finished) finished(channel);
}

} // namespace kv
