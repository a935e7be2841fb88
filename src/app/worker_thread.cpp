#include "app/worker_thread.h"

#include <utility>

namespace saver {

// The state that the worker, the owner and the ticks queued on the main loop share;
// it outlives the owner while a tick of it still waits in the loop.
struct WorkerThread::Shared final : PostedWork {
    enum class Phase { Idle, Queued, Running, Resolved };

    Shared(WorkerThread& w, EventLoop& l, std::function<void()> t, TickErrors e)
        : worker(&w), loop(l), waiter(l.Time().NewWaiter()), tick(std::move(t)), errors(e) {}

    // One turn of the main loop for this worker's tick. Every post of it is run in
    // order, so the runs match the posts one to one.
    void Run() override {
        Lock lock(mutex);
        ++runs;
        if (runs != posts || phase != Phase::Queued) return;
        phase = Phase::Running;
        began = loop.Time().Now();
        eventsAtBegin = loop.EventsBegun();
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
        ended = loop.Time().Now();
        if (worker) worker->AtTickEnd();  // cleared by Stop, before the worker goes
        if (raised && errors == TickErrors::ToWorker) {
            outcome = Handed::Failed;
            error = raised;
        } else {
            outcome = Handed::Ran;
        }
        // A failure is the worker's to report at once.
        const bool wake = wakeAtEnd || outcome == Handed::Failed;
        // Woken with the lock free: a worker that woke into a held lock would block
        // on it, and under Wine that costs the worker and this thread a server call each.
        lock.unlock();
        if (wake) waiter->Wake();
        if (raised && errors == TickErrors::ToErrorBox) std::rethrow_exception(raised);
    }

    WorkerThread* worker;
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
    Millis posted = 0;
    bool wakeAtEnd = false;  // the worker waits for the tick's end
    Millis began = 0;
    Millis ended = 0;
    std::uint64_t eventsAtBegin = 0;
    std::exception_ptr error;
};

WorkerThread::WorkerThread(EventLoop& loop, std::function<void()> tick, TickErrors errors)
    : shared_(std::make_shared<Shared>(*this, loop, std::move(tick), errors)) {}

WorkerThread::~WorkerThread() { Stop(); }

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
            shared_->worker = nullptr;
            DropQueuedTick();
            shared_->waiter->Wake();
        }
    }
    if (thread_.joinable()) Loop().Time().JoinWorker(thread_);
}

WorkerThread::Lock WorkerThread::Acquire() const { return Lock(shared_->mutex); }

void WorkerThread::Wake() { shared_->waiter->Wake(); }

void WorkerThread::DropQueuedTick() {
    if (shared_->phase != Shared::Phase::Queued) return;
    shared_->phase = Shared::Phase::Resolved;
    shared_->outcome = Handed::Dropped;
    shared_->waiter->Wake();
}

bool WorkerThread::Terminated() const { return shared_->terminated; }

void WorkerThread::WaitUntil(Lock& lock, Millis deadline) { shared_->waiter->Wait(lock, deadline); }

WorkerThread::Handed WorkerThread::HandOver(Lock& lock) {
    Shared& s = *shared_;
    if (s.terminated) return Handed::Terminated;
    s.phase = Shared::Phase::Queued;
    s.error = nullptr;
    ++s.posts;
    s.posted = s.loop.Time().Now();
    s.wakeAtEnd = false;
    // Posted with the lock free, so that the main thread never waits for it.
    lock.unlock();
    s.loop.Post(shared_);
    lock.lock();
    while (!s.terminated && s.phase != Shared::Phase::Resolved) {
        const Millis restUntil = s.posted + RestAfterHandOver();
        s.wakeAtEnd = s.loop.Time().Now() >= restUntil;
        s.waiter->Wait(lock, s.wakeAtEnd ? kNever : restUntil);
    }
    s.wakeAtEnd = false;
    // Stopped while the tick waited or ran: the tick is no concern of this worker now.
    if (s.phase != Shared::Phase::Resolved) return Handed::Terminated;
    s.phase = Shared::Phase::Idle;
    return s.outcome;
}

Millis WorkerThread::TickBegan() const { return shared_->began; }

std::uint64_t WorkerThread::EventsAtTickBegin() const { return shared_->eventsAtBegin; }

Millis WorkerThread::TickEnded() const { return shared_->ended; }

std::exception_ptr WorkerThread::TickError() const { return shared_->error; }

EventLoop& WorkerThread::Loop() const { return shared_->loop; }

Millis WorkerThread::Now() const { return shared_->loop.Time().Now(); }

}  // namespace saver
