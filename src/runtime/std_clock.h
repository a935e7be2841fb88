#pragma once
// The real clock: milliseconds of the steady clock, waits on condition variables.
#include <chrono>

#include "platform/clock.h"

namespace saver {

class StdClock final : public Clock {
public:
    StdClock();

    Millis Now() override;
    std::unique_ptr<Waiter> NewWaiter() override;
    std::thread StartWorker(std::function<void()> body) override;
    void JoinWorker(std::thread& worker) override;

private:
    std::chrono::steady_clock::time_point origin_;
};

}  // namespace saver
