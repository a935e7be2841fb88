#pragma once
// The time base of every timer, and the blocking of the worker threads that
// measure it. Workers block only through a Waiter and run only as threads started
// by the clock, so that a virtual clock knows when every worker has come to rest.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace saver {

// Milliseconds on the clock's own scale.
using Millis = std::int64_t;
constexpr Millis kNever = std::numeric_limits<Millis>::max();

class Clock {
public:
    // Blocks one worker thread at a time; any thread may wake it.
    class Waiter {
    public:
        virtual ~Waiter() = default;
        // Releases lock and blocks until Wake or until the clock reaches deadline
        // (kNever: until Wake only), then takes lock again. Returns at once when the
        // deadline has come. May return early: callers check their condition again.
        virtual void Wait(std::unique_lock<std::mutex>& lock, Millis deadline) = 0;
        // Call after changing, under the waiting thread's lock, what it checks; with
        // that lock still held or already released.
        virtual void Wake() = 0;
    };

    virtual ~Clock() = default;
    virtual Millis Now() = 0;
    virtual std::unique_ptr<Waiter> NewWaiter() = 0;
    // A worker thread that runs body; join it with JoinWorker.
    virtual std::thread StartWorker(std::function<void()> body) = 0;
    virtual void JoinWorker(std::thread& worker) = 0;
};

}  // namespace saver
