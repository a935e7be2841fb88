#include "app/timer.h"

#include <utility>

namespace saver {

TTimer::TTimer(EventLoop& loop) : loop_(loop) {}

TTimer::~TTimer() {
    if (timerId_ != 0) loop_.StopTimer(timerId_);
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
}

void TTimer::SetInterval(std::uint32_t value) {
    if (value == interval_) return;
    interval_ = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    const bool had = static_cast<bool>(onTimer_);
    onTimer_ = std::move(handler);
    // Another handler for a running timer keeps its count going.
    if (had != static_cast<bool>(onTimer_)) UpdateTimer();
}

void TTimer::Tick() {
    const TNotifyEvent handler = onTimer_;  // the handler may replace itself
    if (handler) handler(*this);
}

void TTimer::UpdateTimer() {
    if (timerId_ != 0) {
        loop_.StopTimer(timerId_);
        timerId_ = 0;
    }
    if (interval_ != 0 && enabled_ && onTimer_) timerId_ = loop_.StartTimer(interval_, [this] { Tick(); });
}

}  // namespace saver
