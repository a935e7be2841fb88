#pragma once
// TTimer: the window-message timer. Its tick runs on the main loop every Interval
// ms while it is enabled, has a handler and an Interval other than 0.
#include <cstdint>
#include <functional>

#include "platform/event_loop.h"

namespace saver {

class TTimer {
public:
    using TNotifyEvent = std::function<void(TTimer& sender)>;

    // The loop must outlive the timer.
    explicit TTimer(EventLoop& loop);
    virtual ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    // Main thread only. A change of Enabled or Interval restarts the count.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

protected:
    virtual void Tick();

private:
    void UpdateTimer();

    EventLoop& loop_;
    bool enabled_ = true;
    std::uint32_t interval_ = 1000;
    TNotifyEvent onTimer_;
    unsigned timerId_ = 0;
};

}  // namespace saver
