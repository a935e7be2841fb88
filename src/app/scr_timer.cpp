#include "app/scr_timer.h"

#include <algorithm>
#include <utility>

#include "platform/thread_priority.h"

namespace saver {

class TScrTimer::Worker final : public WorkerThread {
public:
    Worker(EventLoop& loop, TScrTimer& owner)
        : WorkerThread(
              loop, [this] { owner_.Tick(); }, TickErrors::ToErrorBox),
          owner_(owner) {}
    ~Worker() override { Stop(); }

protected:
    void Execute(Lock& lock) override {
        lock.unlock();
        Loop().SetCurrentThreadPriority(OneStepBelow(Loop().MainThreadPriority()));
        lock.lock();

        TScrTimer& t = owner_;
        while (!Terminated()) {
            if (!t.running_) {
                WaitUntil(lock, kNever);
                continue;
            }
            if (!t.tickNow_ && Now() < t.nextDue_) {
                WaitUntil(lock, t.nextDue_);
                continue;
            }
            if (t.skipWhenIdle_ && !t.tickNow_ && t.ticked_ && Loop().IdleSince(EventsAtTickBegin())) {
                // Nothing has run that the last tick did not see: this one falls due
                // as a tick that took no time, and the main thread sleeps on.
                t.nextDue_ = Now() + std::max<std::int32_t>(t.interval_, 1);
                continue;
            }
            t.tickNow_ = false;
            t.ticked_ = HandOver(lock) == Handed::Ran;
            if (t.ticked_) t.nextDue_ = TickBegan() + std::max<std::int32_t>(t.interval_, 1);
        }
    }

    Millis RestAfterHandOver() const override {
        // The next tick comes Interval after this one began, which is after the hand-over.
        return owner_.tickNow_ ? 0 : std::max<std::int32_t>(owner_.interval_, 1);
    }

private:
    TScrTimer& owner_;
};

TScrTimer::TScrTimer(EventLoop& loop) : loop_(loop) {}

TScrTimer::~TScrTimer() {
    if (worker_) worker_->Stop();
}

void TScrTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
}

void TScrTimer::EnableFrom(Millis due) {
    if (enabled_) return;
    enabled_ = true;
    startLater_ = true;
    startAt_ = due;
    UpdateTimer();
    startLater_ = false;
}

void TScrTimer::SetInterval(std::int32_t value) {
    if (value == interval_) return;
    if (!worker_) {
        interval_ = value;
        return;
    }
    auto lock = worker_->Acquire();
    interval_ = value;
    if (running_) {
        tickNow_ = true;
        worker_->Wake();
    }
}

void TScrTimer::SetSkipWhenIdle(bool value) {
    if (!worker_) {
        skipWhenIdle_ = value;
        return;
    }
    auto lock = worker_->Acquire();
    skipWhenIdle_ = value;
}

void TScrTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TScrTimer::Tick() {
    const TNotifyEvent handler = onTimer_;  // the handler may replace itself
    if (handler) handler(*this);
}

void TScrTimer::UpdateTimer() {
    const bool running = enabled_ && onTimer_;
    if (!worker_) {
        if (!running) return;
        worker_ = std::make_unique<Worker>(loop_, *this);
        worker_->Start();
    }
    auto lock = worker_->Acquire();
    if (running == running_) return;
    running_ = running;
    ticked_ = false;  // the first tick after an enabling always comes
    if (running && startLater_) {
        tickNow_ = false;
        nextDue_ = startAt_;
    } else if (running) {
        tickNow_ = true;
    } else {
        worker_->DropQueuedTick();
    }
    worker_->Wake();
}

}  // namespace saver
