/*
 * Measures time in milliseconds from the clock's own construction, so a deadline given to a waiter
 * only makes sense against Now() of the clock that made it.
 */
#include "runtime/std_clock.h"

#include <condition_variable>
#include <utility>

namespace saver {

namespace {
class StdWaiter final : public Clock::Waiter {
public:
    explicit StdWaiter(StdClock& clock) : clock_(clock) {}

    void Wait(std::unique_lock<std::mutex>& lock, Millis deadline) override {
        if (deadline == kNever) {
            cv_.wait(lock);
            return;
        }
        // Deadlines are absolute: with deadline 500 and Now() at 480 the wait lasts about 20 ms at
        // most. It can also end early, so the caller must check its condition again.
        const Millis left = deadline - clock_.Now();
        if (left > 0) cv_.wait_for(lock, std::chrono::milliseconds(left));
    }

    void Wake() override { cv_.notify_all(); }

private:
    StdClock& clock_;
    std::condition_variable cv_;
};
}  // namespace

StdClock::StdClock() : origin_(std::chrono::steady_clock::now()) {}

Millis StdClock::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin_).count();
}

std::unique_ptr<Clock::Waiter> StdClock::NewWaiter() { return std::make_unique<StdWaiter>(*this); }

std::thread StdClock::StartWorker(std::function<void()> body) { return std::thread(std::move(body)); }

void StdClock::JoinWorker(std::thread& worker) { worker.join(); }

}  // namespace saver
