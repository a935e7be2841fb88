#include "ports/sdl/sdl_loop.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <algorithm>

namespace saver {

namespace {
void PushWake(Uint32 type) {
    SDL_Event wake{};
    wake.type = type;
    SDL_PushEvent(&wake);
}
}  // namespace

SdlLoop::SdlLoop(std::string title)
    : EventLoopBase([title](const std::string& report) {
          std::fprintf(stderr, "%s: %s\n", title.c_str(), report.c_str());
          std::fflush(stderr);
          // Other threads may still be inside the run: nothing is torn down.
          std::_Exit(1);
      }),
      title_(std::move(title)),
      wakeEvent_(SDL_RegisterEvents(1)) {}

SdlLoop::~SdlLoop() = default;

void SdlLoop::Enqueue(std::shared_ptr<PostedWork> work) {
    posted_.Push(std::move(work), [this] { PushWake(wakeEvent_); });
}

void SdlLoop::RunPosted() {
    posted_.RunAll(*this, [this] { return quit_.load(); });
}

unsigned SdlLoop::StartTimer(std::uint32_t period, Work tick) {
    const unsigned id = nextTimerId_++;
    const Millis ms = MessageTimerPeriod(period);
    timers_[id] = MessageTimer{ms, clock_.Now() + ms, std::make_shared<Work>(std::move(tick))};
    return id;
}

void SdlLoop::StopTimer(unsigned id) { timers_.erase(id); }

Millis SdlLoop::RunDueTimers(Millis now) {
    // The ids due now, first: a tick may start or stop timers.
    due_.clear();
    for (const auto& [id, timer] : timers_)
        if (timer.due <= now) due_.push_back(id);
    for (const unsigned id : due_) {
        const auto found = timers_.find(id);
        if (found == timers_.end()) continue;
        MessageTimer& timer = found->second;
        // As a window-message timer: a late tick is one tick, not a burst.
        timer.due = now + timer.period;
        const std::shared_ptr<Work> tick = timer.tick;
        RunHandled(*this, *tick);
        if (quit_) return kNever;
    }
    Millis next = kNever;
    for (const auto& entry : timers_) next = std::min(next, entry.second.due);
    return next;
}

void SdlLoop::Run(const EventHandler& onEvent) {
    auto dispatch = [&](const SDL_Event& event) {
        if (event.type == wakeEvent_) RunPosted();
        else RunHandled(*this, [&] { onEvent(event); });
    };
    while (!quit_) {
        const Millis next = RunDueTimers(clock_.Now());
        if (quit_) break;
        SDL_Event event;
        int got;
        if (next == kNever) {
            got = SDL_WaitEvent(&event);
        } else {
            const Millis wait = next - clock_.Now();
            got = wait <= 0 ? SDL_PollEvent(&event)
                            : SDL_WaitEventTimeout(&event, static_cast<int>(std::min<Millis>(wait, 1000)));
        }
        if (!got) continue;
        dispatch(event);
        while (!quit_ && SDL_PollEvent(&event)) dispatch(event);
    }
    // The quit is spent: a later Run goes on until the next.
    quit_ = false;
}

void SdlLoop::Quit() {
    quit_ = true;
    PushWake(wakeEvent_);
}

void SdlLoop::ShowError(const std::string& message) {
    ++errors_;
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), message.c_str());
}

void SdlLoop::SetCurrentThreadPriority(TThreadPriority priority) {
    const SDL_ThreadPriority p = priority <= tpLower     ? SDL_THREAD_PRIORITY_LOW
                                 : priority <= tpNormal  ? SDL_THREAD_PRIORITY_NORMAL
                                 : priority <= tpHighest ? SDL_THREAD_PRIORITY_HIGH
                                                         : SDL_THREAD_PRIORITY_TIME_CRITICAL;
    // Raising a priority needs rights a user seldom has; the thread runs on as it is.
    SDL_SetThreadPriority(p);
}

}  // namespace saver
