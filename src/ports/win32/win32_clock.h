#pragma once
// The real clock on Windows: the steady clock's time, and waits that block on an
// address (WaitOnAddress) where the system has it. Those are a user-mode wait on
// the system's side, where a condition variable of the C++ runtime waits on kernel
// semaphores; a timer's worker waits and wakes on every tick.
#include "runtime/std_clock.h"

namespace saver {

class Win32Clock final : public Clock {
public:
    Win32Clock();

    Millis Now() override { return clock_.Now(); }
    std::unique_ptr<Waiter> NewWaiter() override;
    std::thread StartWorker(std::function<void()> body) override { return clock_.StartWorker(std::move(body)); }
    void JoinWorker(std::thread& worker) override { clock_.JoinWorker(worker); }

    using WaitFunction = int(__stdcall*)(volatile void*, void*, size_t, unsigned long);
    using WakeFunction = void(__stdcall*)(void*);

private:
    StdClock clock_;
    WaitFunction wait_ = nullptr;
    WakeFunction wake_ = nullptr;
};

}  // namespace saver
