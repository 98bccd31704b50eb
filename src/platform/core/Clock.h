#pragma once

namespace kv {

// Milliseconds since the Unix epoch. A reading is never earlier than the one before it.
class Clock {
public:
    virtual ~Clock() = default;
    // The reading now.
    virtual double now() = 0;
};

// The system's wall clock, held still whenever the system clock steps backwards.
class WallClock : public Clock {
public:
    // The system time, or the last reading while the system time is behind it.
    double now() override;

private:
    double last_ = 0;
};

// A clock that only moves when told to: the headless driver advances it once per frame,
// tests advance it by hand.
class VirtualClock : public Clock {
public:
    // Starts at `startMs` (2026-01-01 by default); now() reads it until it is moved.
    explicit VirtualClock(double startMs = 1767225600000.0) : time_(startMs) {}
    double now() override { return time_; }
    // Moves forward by `ms`; nothing for a step that is not positive.
    void advance(double ms) {
        if (ms > 0) time_ += ms;
    }
    // Moves forward to `ms`; never back.
    void set(double ms) {
        if (ms > time_) time_ = ms;
    }

private:
    double time_;
};

} // namespace kv
