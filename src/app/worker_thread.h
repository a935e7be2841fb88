#pragma once
// A worker thread that measures time on the loop's clock and hands its ticks to the
// main thread synchronously: the worker waits until the main thread has run the
// tick to its end, so no tick of one worker ever runs twice at once.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/event_loop.h"

namespace saver {

class WorkerThread {
public:
    using Lock = std::unique_lock<std::mutex>;
    // Where an error raised by the tick goes: back to the worker, or to the loop's
    // error box as with any event of the main loop.
    enum class TickErrors { ToWorker, ToErrorBox };
    // How a hand-over ended.
    enum class Handed { Ran, Dropped, Failed, Terminated };

    // tick runs on the main thread for every tick handed over.
    WorkerThread(EventLoop& loop, std::function<void()> tick, TickErrors errors);
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Main thread. Start once the object is complete; Stop before a derived part
    // goes. Stop tells the worker to end, drops a tick on its way, wakes the worker
    // and waits for its end; no tick begins once it has begun. It does not block on
    // the main thread, so it may be called from inside the tick itself.
    void Start();
    void Stop();

    // The lock that guards the worker's state and the state of its owner.
    Lock Acquire() const;
    // Lock held, main thread: wake the worker to check its state again; drop a tick
    // that waits for its turn on the main thread (a running one runs to its end).
    void Wake();
    void DropQueuedTick();
    bool Terminated() const;

protected:
    // The thread's body: runs with the lock held and returns once Terminated().
    virtual void Execute(Lock& lock) = 0;

    // Worker, lock held.
    void WaitUntil(Lock& lock, Millis deadline);
    // Hands a tick to the main thread and returns once it has been run to its end,
    // dropped, or the worker was stopped. Until RestAfterHandOver() ms after the
    // hand-over the worker sleeps whatever the tick does; it is woken at the tick's
    // end only when the tick outlasts that.
    Handed HandOver(Lock& lock);
    // When the main thread began and ended the last tick that ran, and the error of
    // a Failed one.
    Millis TickBegan() const;
    Millis TickEnded() const;
    // The loop's EventsBegun() when that tick began, itself included.
    std::uint64_t EventsAtTickBegin() const;
    std::exception_ptr TickError() const;

    // Worker, lock held: how long after a hand-over the worker has nothing to do
    // however soon the tick ends; asked again after every Wake. A worker that waits
    // that long anyway costs itself and the main thread a wake-up less a tick.
    virtual Millis RestAfterHandOver() const { return 0; }
    // Main thread, lock held, at the end of a tick that ran while the worker was not
    // stopped: a derived worker notes what its next wait starts from.
    virtual void AtTickEnd() {}

    EventLoop& Loop() const;
    Millis Now() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace saver
