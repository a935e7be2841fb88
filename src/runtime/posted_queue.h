#pragma once
// The work posted to a real loop's main thread from any thread, in order: the loop
// wakes its main thread once for all that is posted until the main thread runs it.
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "runtime/event_loop_base.h"

namespace saver {

class PostedQueue {
public:
    // Any thread: queues work; wake() (which wakes the main thread, in a way the
    // loop chooses) is called for the first work since the last RunAll began.
    template <class Wake>
    void Push(std::shared_ptr<PostedWork> work, Wake&& wake) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(work));
            if (wakePosted_) return;
            wakePosted_ = true;
        }
        // Outside the lock: the main thread may take it before the wake returns.
        wake();
    }

    // Main thread: runs the queued work and what it posts meanwhile, one at a time
    // through the loop's error handling, until none is left or stop() says so. Work
    // posted meanwhile wakes the main thread again: a piece of work may run a loop of
    // its own (a dialog's), which must see it.
    template <class Stop>
    void RunAll(EventLoopBase& loop, Stop&& stop) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wakePosted_ = false;
        }
        for (;;) {
            std::shared_ptr<PostedWork> work;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (queue_.empty()) return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            RunPosted(loop, *work);
            if (stop()) return;
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::shared_ptr<PostedWork>> queue_;
    bool wakePosted_ = false;
};

}  // namespace saver
