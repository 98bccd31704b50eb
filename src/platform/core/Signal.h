#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

namespace detail {

// What a connection needs of its signal, whatever the signal's arguments.
class SlotList {
public:
    virtual ~SlotList() = default;
    // Drops the slot with `id`; an emission under way does not call it any more.
    virtual void remove(uint64_t id) = 0;
};

} // namespace detail

// One subscription. It ends when this object dies (or disconnect() is called), so a subscriber
// that keeps its connections as members can never be called once it is gone. A connection whose
// signal died first does nothing.
class [[nodiscard]] Connection {
public:
    // None, or the slot `id` of `list`; a move takes the subscription along.
    Connection() = default;
    Connection(std::weak_ptr<detail::SlotList> list, uint64_t id) : list_(std::move(list)), id_(id) {}
    Connection(Connection&& other) noexcept : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Ends the subscription with the connection.
    ~Connection() { disconnect(); }

    // Ends the subscription now; nothing when it has ended already.
    void disconnect() {
        if (auto list = list_.lock()) list->remove(id_);
        list_.reset();
        id_ = 0;
    }
    // Whether the slot is still subscribed to a living signal.
    bool connected() const { return id_ != 0 && !list_.expired(); }

private:
    std::weak_ptr<detail::SlotList> list_;
    uint64_t id_ = 0;
};

// A list of callbacks fired in subscription order. A slot may subscribe or disconnect any slot
// (itself included), or destroy the signal, while an emission runs: slots added during an
// emission are first called by the next one, and a slot disconnected during it is not called
// any more, though one that is running finishes safely.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    // An emission under way when the signal dies calls no further slots.
    ~Signal() {
        for (Entry& e : list_->entries) e.id = 0;
        list_->sweep();
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Adds `slot` at the end; it stays subscribed while the returned connection lives.
    [[nodiscard]] Connection subscribe(Slot slot) {
        uint64_t id = ++list_->next;
        list_->entries.push_back({id, std::make_shared<Slot>(std::move(slot))});
        return Connection(list_, id);
    }
    // Whether no slot is subscribed.
    bool empty() const {
        for (const Entry& e : list_->entries)
            if (e.id != 0) return false;
        return true;
    }
    // Calls every subscribed slot with `args`, in subscription order.
    void operator()(Args... args) const {
        // Held for the whole emission: a slot may destroy the signal itself.
        std::shared_ptr<List> list = list_;
        Emitting emitting(*list);
        const size_t count = list->entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (list->entries[i].id == 0) continue;
            // Entries may move while it runs (a slot may subscribe); the slot itself stays put.
            const Slot& slot = *list->entries[i].slot;
            slot(args...);
        }
    }

private:
    struct Entry {
        uint64_t id; // 0 once disconnected
        std::shared_ptr<Slot> slot;
    };

    struct List : detail::SlotList {
        void remove(uint64_t id) override {
            for (Entry& e : entries)
                if (e.id == id) e.id = 0;
            sweep();
        }
        // Entries are only erased outside emissions: an emission walks them by index, and a slot
        // that ended its own subscription may still be running.
        void sweep() {
            if (emitting == 0) std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
        }

        std::vector<Entry> entries;
        uint64_t next = 0;
        int emitting = 0;
    };

    // Ends the emission even when a slot throws.
    struct Emitting {
        explicit Emitting(List& l) : list(l) { ++list.emitting; }
        ~Emitting() {
            --list.emitting;
            list.sweep();
        }
        List& list;
    };

    std::shared_ptr<List> list_ = std::make_shared<List>();
};

} // namespace kv
