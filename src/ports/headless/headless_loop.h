#pragma once
// The headless event loop on a virtual clock, driven by a test or a tool.
//
// Time stands still until AdvanceTo or AdvanceBy moves it; then everything that
// falls due runs in due order on the calling (main) thread: workers whose waits end
// wake one at a time, their ticks and the posted work run in the order posted, and
// message timers fire when nothing else is left at their moment.
//
// Worker threads are real threads. Before the loop runs the next piece of work or
// moves time on, it waits until every worker has come to rest (blocked on the
// virtual clock or in a hand-over); a worker that the main thread wakes or starts
// runs only when the main thread is back in the loop, one at a time in the order of
// the wake-ups. So every run of the same steps gives the same result.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "runtime/event_loop_base.h"

namespace saver {

class HeadlessLoop final : public EventLoopBase, public Clock {
public:
    // The constructing thread is the main thread.
    explicit HeadlessLoop(Millis start = 0);
    ~HeadlessLoop() override;

    // Main thread, outside the loop's own work. Runs everything that falls due up to
    // and including moment t (or ms from now). Returns false, leaving the rest
    // undone, once the program has ended (Quit, or EndProgram's own action).
    bool AdvanceTo(Millis t);
    bool AdvanceBy(Millis ms);
    // Main thread, outside the loop's own work. The moment at which the next work
    // falls due: now while work waits, kNever while nothing will come of itself. A
    // driver that follows a real clock sleeps until then.
    Millis NextDue();
    // Main thread, usually inside a handler: the main thread is busy for ms. Workers
    // whose waits end meanwhile wake and queue their ticks; no work runs.
    void Elapse(Millis ms);

    bool Ended() const;
    int ExitCode() const;
    // Messages shown in the error box, and reports of unhandled errors, in order.
    std::vector<std::string> ErrorsShown() const;
    std::vector<std::string> Reports() const;
    // The error objects behind both, in the order they came; null for a message that
    // came without one. Checks use it to tell the system's own errors from others.
    std::vector<std::exception_ptr> ErrorObjects() const;
    // Priorities that threads asked for, in order.
    std::vector<TThreadPriority> PrioritiesSet() const;
    void SetMainThreadPriority(TThreadPriority priority);

    Clock& Time() override { return *this; }
    unsigned StartTimer(std::uint32_t period, Work tick) override;
    void StopTimer(unsigned id) override;
    void Quit() override;
    void ShowError(const std::string& message) override;
    void SetCurrentThreadPriority(TThreadPriority priority) override;
    TThreadPriority MainThreadPriority() override;

    Millis Now() override;
    std::unique_ptr<Waiter> NewWaiter() override;
    std::thread StartWorker(std::function<void()> body) override;
    void JoinWorker(std::thread& worker) override;

protected:
    void Enqueue(std::shared_ptr<PostedWork> work) override;

private:
    using Lock = std::unique_lock<std::mutex>;
    struct Sleeper;
    class VirtualWaiter;
    struct MessageTimer {
        Millis period;
        Millis due;
        std::shared_ptr<Work> tick;
    };

    void Block(Sleeper& s, Lock& user, Millis deadline);
    void Wake(Sleeper& s);
    void Forget(Sleeper& s);
    void Release(Sleeper& s);
    void Rest();
    void Flush(Lock& lock);
    void WaitRest(Lock& lock);
    Sleeper* EarliestSleeper() const;
    MessageTimer* DueTimer();
    // Both take their own reference and drop it with the lock released.
    void RunWork(Lock& lock, std::shared_ptr<PostedWork> work);
    void RunWork(Lock& lock, std::shared_ptr<Work> work);
    void RequireMainThread(const char* what) const;

    mutable std::mutex mutex_;
    std::condition_variable rested_;
    const std::thread::id main_;
    Millis now_;
    int running_ = 0;  // workers not at rest
    int depth_ = 0;    // work of the loop in progress on the main thread
    std::uint64_t nextOrder_ = 0;
    std::vector<Sleeper*> sleepers_;
    std::deque<Sleeper*> deferred_;  // woken by the main thread, released in this order
    std::deque<std::shared_ptr<PostedWork>> queue_;
    std::map<unsigned, MessageTimer> timers_;
    unsigned nextTimerId_ = 1;

    bool ended_ = false;
    int exitCode_ = 0;
    std::vector<std::string> errors_;
    std::vector<std::string> reports_;
    std::vector<std::exception_ptr> errorObjects_;
    std::vector<TThreadPriority> priorities_;
    TThreadPriority mainPriority_ = tpNormal;
};

}  // namespace saver
