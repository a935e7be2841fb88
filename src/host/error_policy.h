#pragma once
// What an error raised in a handler on the main thread does, the same in every port:
// the handler's steps after the failing one do not run, the error is shown in the
// application's standard error box and the program goes on. The ports differ only in
// that box (EventLoop::ShowError: a message box, a line on standard error, a record).
#include <exception>

#include "platform/event_loop.h"

namespace saver {

template <class Handler>
void RunReported(EventLoop& loop, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        loop.ShowError(error.what());
    }
}

}  // namespace saver
