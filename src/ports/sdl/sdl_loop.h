#pragma once
// The event loop of the native player on SDL: posted work wakes the main thread
// with an SDL event of its own, message timers are kept on the steady clock and
// bound the wait for the next event, the error box is a line on standard error.
#include <SDL.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/event_loop_base.h"
#include "runtime/posted_queue.h"
#include "runtime/std_clock.h"

namespace saver {

class SdlLoop final : public EventLoopBase {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // On the main thread, after SDL_Init. title begins every message it prints.
    explicit SdlLoop(std::string title);
    ~SdlLoop() override;

    // Runs posted work, timers and SDL's events until Quit; every event that is not
    // the loop's own goes to onEvent.
    void Run(const EventHandler& onEvent);

    Clock& Time() override { return clock_; }
    unsigned StartTimer(std::uint32_t period, Work tick) override;
    void StopTimer(unsigned id) override;
    void Quit() override;
    void ShowError(const std::string& message) override;
    void SetCurrentThreadPriority(TThreadPriority priority) override;
    TThreadPriority MainThreadPriority() override { return tpNormal; }

    // Messages shown so far (the player's exit code tells of them).
    int ErrorCount() const { return errors_; }

protected:
    void Enqueue(std::shared_ptr<PostedWork> work) override;

private:
    struct MessageTimer {
        Millis period;
        Millis due;
        std::shared_ptr<Work> tick;
    };
    void RunPosted();
    // Runs the timers due at now, each once; returns the earliest due moment left.
    Millis RunDueTimers(Millis now);

    std::string title_;
    StdClock clock_;
    Uint32 wakeEvent_;
    std::atomic<bool> quit_{false};

    PostedQueue posted_;

    std::map<unsigned, MessageTimer> timers_;  // main thread only
    std::vector<unsigned> due_;                // kept, so that a tick allocates nothing
    unsigned nextTimerId_ = 1;
    int errors_ = 0;
};

}  // namespace saver
