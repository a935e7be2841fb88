#pragma once
// TThreadedTimer: a timer whose waits run on a worker thread of its own, a
// TTimerThread, and whose ticks run on the main thread. Interval is 16 bits wide.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/event_loop.h"
#include "platform/thread_priority.h"
#include "app/worker_thread.h"

namespace saver {

class TThreadedTimer;

// Waits Interval, hands the tick to the main thread and waits for its end, again.
class TTimerThread final : public WorkerThread {
public:
    explicit TTimerThread(EventLoop& loop);
    ~TTimerThread() override;

    TThreadedTimer* OwnerTimer = nullptr;

protected:
    void Execute(Lock& lock) override;
    void AtTickEnd() override;
    Millis RestAfterHandOver() const override;

private:
    std::uint16_t nextInterval_ = 0;  // the Interval at the end of the last tick
};

class TThreadedTimer {
public:
    using TNotifyEvent = std::function<void(TThreadedTimer& sender)>;

    // The loop must outlive the timer.
    explicit TThreadedTimer(EventLoop& loop);
    virtual ~TThreadedTimer();
    TThreadedTimer(const TThreadedTimer&) = delete;
    TThreadedTimer& operator=(const TThreadedTimer&) = delete;

    // Main thread only, also from inside a tick.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    std::uint16_t Interval() const { return interval_; }
    void SetInterval(std::uint16_t value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);
    // Taken by the worker once, when it begins.
    TThreadPriority ThreadPriority() const { return threadPriority_; }
    void SetThreadPriority(TThreadPriority value);

protected:
    // Runs on the main thread for every tick: calls OnTimer.
    virtual void Tick();

private:
    friend class TTimerThread;

    // Lock held: whether the worker may tick, and what follows from a change.
    void UpdateTimer();

    EventLoop& loop_;
    bool enabled_ = true;
    std::uint16_t interval_ = 1000;
    TNotifyEvent onTimer_;
    TThreadPriority threadPriority_ = tpNormal;

    // Shared with the worker, under its lock.
    bool mayTick_ = false;
    std::uint64_t enabling_ = 0;  // counts the changes from held to able to tick
    Millis enabledAt_ = 0;        // when the last such change happened

    std::unique_ptr<TTimerThread> thread_;
};

}  // namespace saver
