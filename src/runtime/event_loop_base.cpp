#include "runtime/event_loop_base.h"

#include <utility>

namespace saver {

namespace {
class FunctionWork final : public PostedWork {
public:
    explicit FunctionWork(EventLoop::Work work) : work_(std::move(work)) {}
    void Run() override { work_(); }

private:
    EventLoop::Work work_;
};
}  // namespace

EventLoopBase::EventLoopBase(EndProgramAction platformAction) : endProgram_(std::move(platformAction)) {}

void EventLoopBase::Post(std::shared_ptr<PostedWork> work) {
    ++posted_;
    Enqueue(std::move(work));
}

void EventLoopBase::Post(Work work) { Post(std::make_shared<FunctionWork>(std::move(work))); }

bool EventLoopBase::IdleSince(std::uint64_t begun) const {
    // Taken before posted: work posted meanwhile makes the answer false, not wrong.
    const std::uint64_t taken = taken_.load();
    return begun_.load() == begun && posted_.load() == taken;
}

void EventLoopBase::EndProgram(const std::string& report) {
    EndProgramAction action = EndProgramActionInForce();
    if (action) action(report);
}

void EventLoopBase::EndProgram(const std::exception_ptr& error) {
    if (!error) {
        EndProgram(MessageOf(error));
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (...) {
        EndProgram(MessageOf(std::current_exception()));
    }
}

EventLoop::EndProgramAction EventLoopBase::EndProgramActionInForce() const {
    std::lock_guard<std::mutex> lock(actionMutex_);
    return endProgram_;
}

void EventLoopBase::SetEndProgramAction(EndProgramAction action) {
    std::lock_guard<std::mutex> lock(actionMutex_);
    endProgram_ = std::move(action);
}

void RunHandled(EventLoopBase& loop, const std::function<void()>& work) {
    ++loop.begun_;
    try {
        work();
    } catch (...) {
        loop.ShowError(MessageOf(std::current_exception()));
    }
}

void RunPosted(EventLoopBase& loop, PostedWork& work) {
    ++loop.taken_;
    RunHandled(loop, [&work] { work.Run(); });
}

std::string MessageOf(const std::exception_ptr& error) {
    if (!error) return "Unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

}  // namespace saver
