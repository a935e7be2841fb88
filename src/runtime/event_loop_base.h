#pragma once
// What every port's event loop shares: posting, the count of events begun, the
// end-program action, and running an event through the error box.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/event_loop.h"

namespace saver {

class EventLoopBase : public EventLoop {
public:
    void Post(std::shared_ptr<PostedWork> work) final;
    void Post(Work work) final;

    std::uint64_t EventsBegun() const final { return begun_.load(); }
    bool IdleSince(std::uint64_t begun) const final;

    void EndProgram(const std::string& report) final;
    void EndProgram(const std::exception_ptr& error) final;
    EndProgramAction EndProgramActionInForce() const final;
    void SetEndProgramAction(EndProgramAction action) final;

protected:
    explicit EventLoopBase(EndProgramAction platformAction);

    // Any thread: queues work for the main thread, as Post says.
    virtual void Enqueue(std::shared_ptr<PostedWork> work) = 0;

private:
    friend void RunHandled(EventLoopBase& loop, const std::function<void()>& work);
    friend void RunPosted(EventLoopBase& loop, PostedWork& work);

    mutable std::mutex actionMutex_;
    EndProgramAction endProgram_;
    std::atomic<std::uint64_t> begun_{0};
    std::atomic<std::uint64_t> posted_{0};
    std::atomic<std::uint64_t> taken_{0};  // posted work that has begun
};

// Runs work as the loop runs every event: an error goes to the error box.
void RunHandled(EventLoopBase& loop, const std::function<void()>& work);
// Runs work that was posted, the same way.
void RunPosted(EventLoopBase& loop, PostedWork& work);

// The message text of an error object, or of any other exception.
std::string MessageOf(const std::exception_ptr& error);

}  // namespace saver
