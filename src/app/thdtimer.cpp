#include "app/thdtimer.h"

#include <utility>

namespace saver {

TTimerThread::TTimerThread(EventLoop& loop)
    : WorkerThread(
          loop, [this] { OwnerTimer->Tick(); }, TickErrors::ToWorker) {}

TTimerThread::~TTimerThread() { Stop(); }

void TTimerThread::AtTickEnd() {
    // The next wait begins now, with the Interval of this moment.
    nextInterval_ = OwnerTimer->interval_;
}

Millis TTimerThread::RestAfterHandOver() const {
    // The next wait begins at the tick's end and lasts Interval at least.
    return OwnerTimer->interval_;
}

void TTimerThread::Execute(Lock& lock) {
    TThreadedTimer& timer = *OwnerTimer;
    const TThreadPriority priority = timer.threadPriority_;
    lock.unlock();
    Loop().SetCurrentThreadPriority(priority);
    lock.lock();

    std::uint64_t enabling = 0;
    bool ticked = false;  // the last hand-over ran: the wait counts from its end
    while (!Terminated()) {
        if (!timer.mayTick_) {
            ticked = false;
            WaitUntil(lock, kNever);
            continue;
        }
        Millis start = Now();
        Millis interval = timer.interval_;
        if (timer.enabling_ != enabling) {
            // A fresh wait counts from the moment the timer became able to tick.
            enabling = timer.enabling_;
            start = timer.enabledAt_;
        } else if (ticked) {
            start = TickEnded();
            interval = nextInterval_;
        }
        ticked = false;
        const Millis deadline = start + interval;
        while (!Terminated() && timer.mayTick_ && timer.enabling_ == enabling && Now() < deadline)
            WaitUntil(lock, deadline);
        if (Terminated()) break;
        if (!timer.mayTick_ || timer.enabling_ != enabling) continue;

        const Handed handed = HandOver(lock);
        ticked = handed == Handed::Ran;
        if (handed == Handed::Failed) {
            // Nothing catches it: the end of the program.
            const std::exception_ptr error = TickError();
            lock.unlock();
            Loop().EndProgram(error);
            lock.lock();
            break;
        }
    }
}

TThreadedTimer::TThreadedTimer(EventLoop& loop) : loop_(loop), thread_(std::make_unique<TTimerThread>(loop)) {
    thread_->OwnerTimer = this;
    thread_->Start();
}

TThreadedTimer::~TThreadedTimer() {
    {
        auto lock = thread_->Acquire();
        enabled_ = false;
        UpdateTimer();
    }
    thread_->Stop();
}

void TThreadedTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    auto lock = thread_->Acquire();
    enabled_ = value;
    UpdateTimer();
}

void TThreadedTimer::SetInterval(std::uint16_t value) {
    if (value == interval_) return;
    auto lock = thread_->Acquire();
    interval_ = value;
    UpdateTimer();
    // A worker resting through a tick rests by the Interval: a shorter one ends its rest.
    thread_->Wake();
}

void TThreadedTimer::SetOnTimer(TNotifyEvent handler) {
    auto lock = thread_->Acquire();
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TThreadedTimer::SetThreadPriority(TThreadPriority value) {
    if (value == threadPriority_) return;
    auto lock = thread_->Acquire();
    threadPriority_ = value;
    UpdateTimer();
}

void TThreadedTimer::Tick() {
    const TNotifyEvent handler = onTimer_;  // the handler may replace itself
    if (handler) handler(*this);
}

void TThreadedTimer::UpdateTimer() {
    const bool mayTick = interval_ != 0 && enabled_ && onTimer_;
    if (mayTick == mayTick_) return;
    mayTick_ = mayTick;
    if (mayTick) {
        ++enabling_;
        enabledAt_ = loop_.Time().Now();
    } else {
        thread_->DropQueuedTick();
    }
    thread_->Wake();
}

}  // namespace saver
