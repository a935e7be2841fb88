/*
 * Hands out waiters that sleep on a counter's address, or those of the inner clock where the
 * system lacks the calls. Wait gives up the caller's lock while it sleeps and holds it again on
 * return. It doesn't say why it returned, so the caller has to check its condition and the time
 * again.
 */
#include "ports/win32/win32_clock.h"

#include <windows.h>

#include <algorithm>

namespace saver {

namespace {

class AddressWaiter final : public Clock::Waiter {
public:
    AddressWaiter(Clock& clock, Win32Clock::WaitFunction wait, Win32Clock::WakeFunction wake)
        : clock_(clock), wait_(wait), wake_(wake) {}

    void Wait(std::unique_lock<std::mutex>& lock, Millis deadline) override {
        DWORD timeout = INFINITE;
        if (deadline != kNever) {
            const Millis left = deadline - clock_.Now();
            if (left <= 0) return;
            // The cap stays below INFINITE, so a far deadline ends the wait early instead of
            // never; a deadline of 1500 at 1200 waits 300.
            timeout = static_cast<DWORD>(std::min<Millis>(left, 0x7FFFFFFE));
        }
        // Read under the lock: a Wake after it changes the value, and the wait
        // returns at once.
        LONG seen = generation_;
        lock.unlock();
        wait_(&generation_, &seen, sizeof seen, timeout);
        lock.lock();
    }

    void Wake() override {
        // Changed before the wake: a waiter already past its unlock then finds a new value and
        // doesn't sleep.
        InterlockedIncrement(&generation_);
        wake_(const_cast<LONG*>(&generation_));
    }

private:
    Clock& clock_;
    Win32Clock::WaitFunction wait_;
    Win32Clock::WakeFunction wake_;
    volatile LONG generation_ = 0;
};

}  // namespace

Win32Clock::Win32Clock() {
    // Windows 8 and later; before, the runtime's condition variables.
    if (HMODULE synch = GetModuleHandleW(L"kernelbase.dll")) {
        wait_ = reinterpret_cast<WaitFunction>(reinterpret_cast<void*>(GetProcAddress(synch, "WaitOnAddress")));
        wake_ = reinterpret_cast<WakeFunction>(reinterpret_cast<void*>(GetProcAddress(synch, "WakeByAddressAll")));
    }
    // Both or neither, since NewWaiter tests wait_ alone.
    if (!wait_ || !wake_) wait_ = nullptr, wake_ = nullptr;
}

std::unique_ptr<Clock::Waiter> Win32Clock::NewWaiter() {
    if (!wait_) return clock_.NewWaiter();
    return std::make_unique<AddressWaiter>(*this, wait_, wake_);
}

}  // namespace saver
