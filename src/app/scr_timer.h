#pragma once
// TScrTimer: the screen-saver timer. Enabling it ticks at once; after each tick it
// ticks again Interval ms after that tick began (at once when the tick took longer).
// A new Interval while it runs gives one tick at once. Its worker runs one priority
// step below the main thread, starts at the first enabling and rests while the
// timer is disabled.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/event_loop.h"
#include "app/worker_thread.h"

namespace saver {

class TScrTimer {
public:
    using TNotifyEvent = std::function<void(TScrTimer& sender)>;

    // The loop must outlive the timer.
    explicit TScrTimer(EventLoop& loop);
    virtual ~TScrTimer();
    TScrTimer(const TScrTimer&) = delete;
    TScrTimer& operator=(const TScrTimer&) = delete;

    // Main thread only, also from inside a tick. An Interval below 1 ticks every
    // millisecond.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enables a disabled timer with its first tick at the moment due (at once when
    // that has passed) instead of at once, so that it keeps an earlier rhythm.
    void EnableFrom(Millis due);
    std::int32_t Interval() const { return interval_; }
    void SetInterval(std::int32_t value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);
    // While set, a tick that falls due when the loop has begun no event and holds
    // no posted work since the last tick began is not handed over (the first tick
    // after an enabling, or after a new Interval, always is): for a handler that
    // only shows what other events changed.
    void SetSkipWhenIdle(bool value);

protected:
    // Runs on the main thread for every tick: calls OnTimer. An error that it raises
    // goes to the error box, as with every message of the main loop.
    virtual void Tick();

private:
    class Worker;
    friend class Worker;

    // Lock held: whether the timer ticks, and what follows from a change.
    void UpdateTimer();

    EventLoop& loop_;
    bool enabled_ = true;
    std::int32_t interval_ = 1000;
    TNotifyEvent onTimer_;

    // Shared with the worker, under its lock.
    bool running_ = false;
    bool tickNow_ = false;  // the next tick is due at once
    bool skipWhenIdle_ = false;
    bool ticked_ = false;  // the last hand-over since the enabling ran
    Millis nextDue_ = 0;
    bool startLater_ = false;  // EnableFrom in progress: the first tick at startAt_
    Millis startAt_ = 0;

    std::unique_ptr<Worker> worker_;
};

}  // namespace saver
