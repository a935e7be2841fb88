#include "app/worker_thread.h"

#include <utility>

namespace saver {

// The state that the worker, the owner and the ticks queued on the main loop share;
// it outlives the owner while a tick of it still waits in the loop.
struct WorkerThread::Shared final : PostedWork {
    enum class Phase { Idle, Queued, Running, Resolved };

    Shared(EventLoop& l, std::function<void()> t, TickErrors e)
        : loop(l), waiter(l.Time().NewWaiter()), tick(std::move(t)), errors(e) {}

    // One turn of the main loop for this worker's tick. Every post of it is run in
    // order, so the runs match the posts one to one.
    void Run() override {
        Lock lock(mutex);
        ++runs;
        if (runs != posts || phase != Phase::Queued) return;
        phase = Phase::Running;
        began = loop.Time().Now();
        const std::function<void()> call = tick;  // survives a Stop from inside the tick
        lock.unlock();

        std::exception_ptr raised;
        try {
            call();
        } catch (...) {
            raised = std::current_exception();
        }

        lock.lock();
        phase = Phase::Resolved;
        if (raised && errors == TickErrors::ToWorker) {
            outcome = Handed::Failed;
            error = raised;
        } else {
            outcome = Handed::Ran;
        }
        waiter->Wake();
        lock.unlock();
        if (raised && errors == TickErrors::ToErrorBox) std::rethrow_exception(raised);
    }

    EventLoop& loop;
    std::mutex mutex;
    std::unique_ptr<Clock::Waiter> waiter;
    std::function<void()> tick;
    const TickErrors errors;

    bool terminated = false;
    Phase phase = Phase::Idle;
    Handed outcome = Handed::Dropped;
    std::uint64_t posts = 0;
    std::uint64_t runs = 0;
    Millis began = 0;
    std::exception_ptr error;
};

WorkerThread::WorkerThread(EventLoop& loop, std::function<void()> tick, TickErrors errors)
    : shared_(std::make_shared<Shared>(loop, std::move(tick), errors)) {}

WorkerThread::~WorkerThread() {
    Stop();
}

void WorkerThread::Start() {
    if (thread_.joinable()) return;
    thread_ = Loop().Time().StartWorker([this] {
        Lock lock(shared_->mutex);
        Execute(lock);
    });
}

void WorkerThread::Stop() {
    {
        Lock lock(shared_->mutex);
        if (!shared_->terminated) {
            shared_->terminated = true;
            shared_->tick = nullptr;
            DropQueuedTick();
            shared_->waiter->Wake();
        }
    }
    if (thread_.joinable()) Loop().Time().JoinWorker(thread_);
}

WorkerThread::Lock WorkerThread::Acquire() const {
    return Lock(shared_->mutex);
}

void WorkerThread::Wake() {
    shared_->waiter->Wake();
}

void WorkerThread::DropQueuedTick() {
    if (shared_->phase != Shared::Phase::Queued) return;
    shared_->phase = Shared::Phase::Resolved;
    shared_->outcome = Handed::Dropped;
    shared_->waiter->Wake();
}

bool WorkerThread::Terminated() const {
    return shared_->terminated;
}

void WorkerThread::WaitUntil(Lock& lock, Millis deadline) {
    shared_->waiter->Wait(lock, deadline);
}

WorkerThread::Handed WorkerThread::HandOver(Lock& lock) {
    Shared& s = *shared_;
    if (s.terminated) return Handed::Terminated;
    s.phase = Shared::Phase::Queued;
    s.error = nullptr;
    ++s.posts;
    s.loop.Post(shared_);
    while (!s.terminated && s.phase != Shared::Phase::Resolved) s.waiter->Wait(lock, kNever);
    // Stopped while the tick waited or ran: the tick is no concern of this worker now.
    if (s.phase != Shared::Phase::Resolved) return Handed::Terminated;
    s.phase = Shared::Phase::Idle;
    return s.outcome;
}

Millis WorkerThread::TickBegan() const {
    return shared_->began;
}

std::exception_ptr WorkerThread::TickError() const {
    return shared_->error;
}

EventLoop& WorkerThread::Loop() const {
    return shared_->loop;
}

Millis WorkerThread::Now() const {
    return shared_->loop.Time().Now();
}

}  // namespace saver
