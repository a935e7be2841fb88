#include "ports/headless/headless_loop.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace saver {

// A worker that is, or may be, blocked on the virtual clock.
struct HeadlessLoop::Sleeper {
    std::condition_variable cv;
    bool blocked = false;
    bool deferred = false;
    Millis deadline = kNever;
    std::uint64_t order = 0;  // breaks ties between equal deadlines
};

class HeadlessLoop::VirtualWaiter final : public Clock::Waiter {
public:
    explicit VirtualWaiter(HeadlessLoop& loop) : loop_(loop) {}
    ~VirtualWaiter() override { loop_.Forget(sleeper_); }

    void Wait(std::unique_lock<std::mutex>& lock, Millis deadline) override { loop_.Block(sleeper_, lock, deadline); }
    void Wake() override { loop_.Wake(sleeper_); }

    Sleeper& Of() { return sleeper_; }

private:
    HeadlessLoop& loop_;
    Sleeper sleeper_;
};

HeadlessLoop::HeadlessLoop(Millis start)
    : EventLoopBase([this](const std::string& report) {
          std::lock_guard<std::mutex> lock(mutex_);
          reports_.push_back(report);
          errorObjects_.push_back(std::current_exception());
          ended_ = true;
          exitCode_ = 1;
      }),
      main_(std::this_thread::get_id()),
      now_(start) {}

HeadlessLoop::~HeadlessLoop() = default;

// ---- driving ----

bool HeadlessLoop::AdvanceTo(Millis t) {
    RequireMainThread("AdvanceTo");
    if (depth_ > 0) throw std::logic_error("AdvanceTo from inside work of the loop (Elapse spends time there)");
    Lock lock(mutex_);
    for (;;) {
        Flush(lock);
        WaitRest(lock);
        if (ended_) return false;
        // A handler that spent time may have carried the clock past t: what waits
        // for the main thread now can only start after t.
        if (now_ > t) return true;
        if (!queue_.empty()) {
            std::shared_ptr<PostedWork> work = std::move(queue_.front());
            queue_.pop_front();
            RunWork(lock, std::move(work));
            continue;
        }
        if (MessageTimer* timer = DueTimer()) {
            timer->due = now_ + timer->period;
            RunWork(lock, timer->tick);  // the tick may stop its timer
            continue;
        }
        Sleeper* sleeper = EarliestSleeper();
        Millis next = sleeper ? sleeper->deadline : kNever;
        for (const auto& entry : timers_) next = std::min(next, entry.second.due);
        if (next > t) {
            now_ = std::max(now_, t);
            return true;
        }
        now_ = std::max(now_, next);
        if (sleeper && sleeper->deadline <= now_) Release(*sleeper);
    }
}

bool HeadlessLoop::AdvanceBy(Millis ms) { return AdvanceTo(Now() + ms); }

Millis HeadlessLoop::NextDue() {
    RequireMainThread("NextDue");
    if (depth_ > 0) throw std::logic_error("NextDue from inside work of the loop");
    Lock lock(mutex_);
    // Workers woken meanwhile run first, as AdvanceTo would run them: they may post work.
    Flush(lock);
    WaitRest(lock);
    if (ended_) return kNever;
    if (!queue_.empty()) return now_;
    const Sleeper* sleeper = EarliestSleeper();
    Millis next = sleeper ? sleeper->deadline : kNever;
    for (const auto& entry : timers_) next = std::min(next, entry.second.due);
    return std::max(next, now_);
}

void HeadlessLoop::Elapse(Millis ms) {
    RequireMainThread("Elapse");
    Lock lock(mutex_);
    const Millis target = now_ + ms;
    for (;;) {
        Flush(lock);
        WaitRest(lock);
        Sleeper* sleeper = EarliestSleeper();
        if (!sleeper || sleeper->deadline > target) break;
        now_ = std::max(now_, sleeper->deadline);
        Release(*sleeper);
    }
    now_ = std::max(now_, target);
}

void HeadlessLoop::RunWork(Lock& lock, std::shared_ptr<PostedWork> work) {
    ++depth_;
    lock.unlock();
    RunPosted(*this, *work);
    work.reset();  // its last owner may need the loop's lock
    lock.lock();
    --depth_;
}

void HeadlessLoop::RunWork(Lock& lock, std::shared_ptr<Work> work) {
    ++depth_;
    lock.unlock();
    RunHandled(*this, *work);
    work.reset();
    lock.lock();
    --depth_;
}

void HeadlessLoop::RequireMainThread(const char* what) const {
    if (std::this_thread::get_id() != main_)
        throw std::logic_error(std::string(what) + " runs on the thread that made the loop");
}

// ---- the workers' rest ----

void HeadlessLoop::Block(Sleeper& s, Lock& user, Millis deadline) {
    Lock lock(mutex_);
    if (deadline <= now_) return;
    s.blocked = true;
    s.deadline = deadline;
    Rest();
    // The user's lock goes only now: a Wake needs mutex_ and so cannot slip in between.
    user.unlock();
    s.cv.wait(lock, [&s] { return !s.blocked; });
    lock.unlock();
    user.lock();
}

void HeadlessLoop::Wake(Sleeper& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!s.blocked || s.deferred) return;
    if (std::this_thread::get_id() == main_) {
        s.deferred = true;
        deferred_.push_back(&s);
    } else {
        Release(s);
    }
}

void HeadlessLoop::Forget(Sleeper& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    sleepers_.erase(std::remove(sleepers_.begin(), sleepers_.end(), &s), sleepers_.end());
    deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), &s), deferred_.end());
}

void HeadlessLoop::Release(Sleeper& s) {
    s.blocked = false;
    s.deferred = false;
    ++running_;
    s.cv.notify_one();
}

void HeadlessLoop::Rest() {
    if (--running_ == 0) rested_.notify_all();
}

void HeadlessLoop::Flush(Lock& lock) {
    while (!deferred_.empty()) {
        Sleeper* s = deferred_.front();
        deferred_.pop_front();
        s->deferred = false;
        if (!s->blocked) continue;
        Release(*s);
        WaitRest(lock);
    }
}

void HeadlessLoop::WaitRest(Lock& lock) {
    rested_.wait(lock, [this] { return running_ == 0; });
}

HeadlessLoop::Sleeper* HeadlessLoop::EarliestSleeper() const {
    Sleeper* best = nullptr;
    for (Sleeper* s : sleepers_) {
        if (!s->blocked || s->deferred || s->deadline == kNever) continue;
        if (!best || s->deadline < best->deadline || (s->deadline == best->deadline && s->order < best->order))
            best = s;
    }
    return best;
}

HeadlessLoop::MessageTimer* HeadlessLoop::DueTimer() {
    MessageTimer* best = nullptr;
    for (auto& entry : timers_) {
        MessageTimer& timer = entry.second;
        if (timer.due <= now_ && (!best || timer.due < best->due)) best = &timer;
    }
    return best;
}

// ---- Clock ----

Millis HeadlessLoop::Now() {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

std::unique_ptr<Clock::Waiter> HeadlessLoop::NewWaiter() {
    auto waiter = std::make_unique<VirtualWaiter>(*this);
    std::lock_guard<std::mutex> lock(mutex_);
    waiter->Of().order = nextOrder_++;
    sleepers_.push_back(&waiter->Of());
    return waiter;
}

std::thread HeadlessLoop::StartWorker(std::function<void()> body) {
    // The new thread waits at a gate until the main thread lets it go, like a wake-up.
    auto gate = std::make_shared<Sleeper>();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        gate->blocked = true;
        if (std::this_thread::get_id() == main_) {
            gate->deferred = true;
            deferred_.push_back(gate.get());
        } else {
            Release(*gate);
        }
    }
    return std::thread([this, gate, body = std::move(body)] {
        {
            Lock lock(mutex_);
            gate->cv.wait(lock, [&gate] { return !gate->blocked; });
        }
        body();
        std::lock_guard<std::mutex> lock(mutex_);
        Rest();
    });
}

void HeadlessLoop::JoinWorker(std::thread& worker) {
    {
        Lock lock(mutex_);
        Flush(lock);
    }
    worker.join();
    Lock lock(mutex_);
    WaitRest(lock);
}

// ---- EventLoop ----

void HeadlessLoop::Enqueue(std::shared_ptr<PostedWork> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
}

unsigned HeadlessLoop::StartTimer(std::uint32_t period, Work tick) {
    const Millis bounded = MessageTimerPeriod(period);
    std::lock_guard<std::mutex> lock(mutex_);
    const unsigned id = nextTimerId_++;
    timers_[id] = MessageTimer{bounded, now_ + bounded, std::make_shared<Work>(std::move(tick))};
    return id;
}

void HeadlessLoop::StopTimer(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    timers_.erase(id);
}

void HeadlessLoop::Quit() {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
}

void HeadlessLoop::ShowError(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    errors_.push_back(message);
    errorObjects_.push_back(std::current_exception());
}

void HeadlessLoop::SetCurrentThreadPriority(TThreadPriority priority) {
    std::lock_guard<std::mutex> lock(mutex_);
    priorities_.push_back(priority);
}

TThreadPriority HeadlessLoop::MainThreadPriority() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mainPriority_;
}

void HeadlessLoop::SetMainThreadPriority(TThreadPriority priority) {
    std::lock_guard<std::mutex> lock(mutex_);
    mainPriority_ = priority;
}

bool HeadlessLoop::Ended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

int HeadlessLoop::ExitCode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exitCode_;
}

std::vector<std::string> HeadlessLoop::ErrorsShown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

std::vector<std::string> HeadlessLoop::Reports() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
}

std::vector<std::exception_ptr> HeadlessLoop::ErrorObjects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errorObjects_;
}

std::vector<TThreadPriority> HeadlessLoop::PrioritiesSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return priorities_;
}

}  // namespace saver
