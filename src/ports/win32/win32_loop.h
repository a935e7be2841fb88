#pragma once
// The Win32 event loop: the main thread's message loop, which posted work wakes
// through an event while it waits and, while another loop runs (a dialog's), with a
// message of its own to a hidden message-only window; SetTimer for the message timers,
// MessageBox for the error box and the report of an unhandled error, and the steady
// clock for the workers.
#include <memory>
#include <string>

#include "runtime/event_loop_base.h"

namespace saver {

class Win32Loop : public EventLoopBase {
public:
    // On the main thread. title is the caption of the error box and of the report.
    explicit Win32Loop(std::string title);
    ~Win32Loop() override;

    // Runs the thread's messages until Quit; returns the exit code.
    int Run();

    Clock& Time() override;
    unsigned StartTimer(std::uint32_t period, Work tick) override;
    void StopTimer(unsigned id) override;
    void Quit() override;
    void ShowError(const std::string& message) override;
    void SetCurrentThreadPriority(TThreadPriority priority) override;
    TThreadPriority MainThreadPriority() override;

    struct State;

protected:
    void Enqueue(std::shared_ptr<PostedWork> work) override;

private:
    std::unique_ptr<State> state_;
};

}  // namespace saver
