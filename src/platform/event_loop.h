#pragma once
// The application's main loop as the core sees it: work posted to the main thread,
// window-message timers, quit, the standard error box, worker priorities and the
// end of the program after an unhandled error. A port implements it, on the common
// part in runtime/event_loop_base.h.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/thread_priority.h"

namespace saver {

// Work that a worker posts again and again (a tick): posting it allocates nothing.
class PostedWork {
public:
    virtual void Run() = 0;

protected:
    ~PostedWork() = default;
};

class EventLoop {
public:
    using Work = std::function<void()>;
    using EndProgramAction = std::function<void(const std::string& report)>;

    EventLoop() = default;
    virtual ~EventLoop() = default;
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    virtual Clock& Time() = 0;

    // Any thread: work runs on the main thread after all work posted before it.
    // An error that it raises goes to the error box and the loop goes on.
    virtual void Post(std::shared_ptr<PostedWork> work) = 0;
    virtual void Post(Work work) = 0;

    // Any thread: the number of events the loop has begun to run (posted work,
    // timer ticks: all that runs through RunHandled), and whether it has begun none
    // since that number was `begun` and holds no posted work that has not begun.
    // May say false when it is idle, never true when it is not.
    virtual std::uint64_t EventsBegun() const = 0;
    virtual bool IdleSince(std::uint64_t begun) const = 0;

    // Main thread: a window-message timer whose tick runs on the main loop every
    // period ms, within the system's bounds (10 to 0x7FFFFFFF). Errors go to the
    // error box. Returns the timer's id, never 0.
    virtual unsigned StartTimer(std::uint32_t period, Work tick) = 0;
    virtual void StopTimer(unsigned id) = 0;

    // Any thread: the loop ends after the work in hand.
    virtual void Quit() = 0;

    // Main thread: the application's standard error box; the program goes on.
    virtual void ShowError(const std::string& message) = 0;

    // The priority of the calling thread, and the main thread's own.
    virtual void SetCurrentThreadPriority(TThreadPriority priority) = 0;
    virtual TThreadPriority MainThreadPriority() = 0;

    // Any thread: an error that nothing handled. Shows the standard report and ends
    // the program with exit code 1, through the action in force (a port's own never
    // returns; one set by a test may).
    virtual void EndProgram(const std::string& report) = 0;
    // The same for an error object: the report is its message, and the action runs
    // with the error in flight (std::current_exception), as inside a handler.
    virtual void EndProgram(const std::exception_ptr& error) = 0;
    virtual EndProgramAction EndProgramActionInForce() const = 0;
    virtual void SetEndProgramAction(EndProgramAction action) = 0;
};

// The period of a message timer within the system's bounds.
inline std::uint32_t MessageTimerPeriod(std::uint32_t interval) {
    constexpr std::uint32_t kMinimum = 10;
    constexpr std::uint32_t kMaximum = 0x7FFFFFFF;
    return interval < kMinimum ? kMinimum : interval > kMaximum ? kMaximum : interval;
}

}  // namespace saver
