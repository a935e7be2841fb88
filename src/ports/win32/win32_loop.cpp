#include "ports/win32/win32_loop.h"

#include <windows.h>

#include <atomic>
#include <map>
#include <utility>

#include "runtime/posted_queue.h"
#include "ports/win32/win32_clock.h"
#include "ports/win32/win32_text.h"
#include "ports/win32/window_class.h"

namespace saver {

namespace {
constexpr UINT kRunPosted = WM_APP + 1;
constexpr UINT kQuit = WM_APP + 2;
constexpr const char* kWindowClass = "SaverEventLoop";

constexpr int kPriorities[] = {
    THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL,  THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL,
};

TThreadPriority PriorityOf(int system) {
    TThreadPriority nearest = tpIdle;
    for (int p = tpIdle; p <= tpTimeCritical; ++p)
        if (kPriorities[p] <= system) nearest = static_cast<TThreadPriority>(p);
    return nearest;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Set once a fatal report is up: its box runs a message loop of its own, and no
// timer or posted work may run under it any more.
volatile LONG ending = 0;

BOOL CALLBACK HideWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
    return TRUE;
}

// The standard report of an unhandled error, then the end. The full-screen form
// would cover the box and keep the pointer hidden, so it goes first.
void ReportAndEnd(const std::string& report, const std::string& title) {
    InterlockedExchange(&ending, 1);
    ReleaseCapture();
    EnumThreadWindows(GetCurrentThreadId(), &HideWindow, 0);
    while (ShowCursor(TRUE) < 0) {
    }
    MessageBoxW(nullptr, WideText(report).c_str(), WideText(title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND);
    ExitProcess(1);
}
}  // namespace

struct Win32Loop::State {
    Win32Loop& loop;
    std::string title;
    Win32Clock clock;
    HWND window = nullptr;
    TThreadPriority mainPriority = tpNormal;

    PostedQueue posted;
    // Posted work wakes the loop's own wait through this event, and runs without a
    // message to read and another to look for: under Wine, two calls to its server
    // instead of three for every tick. Anywhere else (a dialog's or a message box's
    // loop, a handler) it comes as a message, which any loop delivers.
    HANDLE wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> waiting{false};

    std::map<UINT_PTR, std::shared_ptr<Work>> timers;  // main thread only
    UINT_PTR nextTimerId = 1;

    State(Win32Loop& l, std::string t) : loop(l), title(std::move(t)) {}

    void RunPosted() {
        posted.RunAll(loop, [] { return false; });
    }

    void RunTimer(UINT_PTR id) {
        const auto found = timers.find(id);
        if (found == timers.end()) return;
        const std::shared_ptr<Work> tick = found->second;  // the tick may stop its timer
        RunHandled(loop, *tick);
    }
};

namespace {
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<Win32Loop::State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (state && !ending) {
        switch (message) {
        case kRunPosted:
            state->RunPosted();
            return 0;
        case WM_TIMER:
            state->RunTimer(wParam);
            return 0;
        case kQuit:
            PostQuitMessage(0);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

Win32Loop::Win32Loop(std::string title)
    : EventLoopBase([title](const std::string& report) { ReportAndEnd(report, title); }),
      state_(std::make_unique<State>(*this, std::move(title))) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterWindowClass({kWindowClass, WindowProc});
    state_->window = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    SetWindowLongPtrA(state_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
    state_->mainPriority = PriorityOf(GetThreadPriority(GetCurrentThread()));
}

Win32Loop::~Win32Loop() {
    for (const auto& entry : state_->timers) KillTimer(state_->window, entry.first);
    SetWindowLongPtrA(state_->window, GWLP_USERDATA, 0);
    DestroyWindow(state_->window);
    if (state_->wake) CloseHandle(state_->wake);
}

int Win32Loop::Run() {
    State& state = *state_;
    MSG msg;
    for (;;) {
        // Work posted from now on sets the event; work posted before came as a
        // message, and any message in the queue ends the wait, not only one that
        // came after the last look. Without the event, messages alone.
        state.waiting.store(true);
        const DWORD handles = state.wake ? 1 : 0;
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(handles, &state.wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        state.waiting.store(false);
        if (woke == WAIT_FAILED) return 1;
        if (handles && woke == WAIT_OBJECT_0) {
            if (!ending) state.RunPosted();
            continue;
        }
        // Messages: all there are now, then the wait again.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

Clock& Win32Loop::Time() { return state_->clock; }

void Win32Loop::Enqueue(std::shared_ptr<PostedWork> work) {
    State* state = state_.get();
    state->posted.Push(std::move(work), [state] {
        if (state->waiting.load() && SetEvent(state->wake)) return;
        PostMessageA(state->window, kRunPosted, 0, 0);
    });
}

unsigned Win32Loop::StartTimer(std::uint32_t period, Work tick) {
    const UINT_PTR id = state_->nextTimerId++;
    state_->timers[id] = std::make_shared<Work>(std::move(tick));
    SetTimer(state_->window, id, MessageTimerPeriod(period), nullptr);
    return static_cast<unsigned>(id);
}

void Win32Loop::StopTimer(unsigned id) {
    KillTimer(state_->window, id);
    state_->timers.erase(id);
}

void Win32Loop::Quit() { PostMessageA(state_->window, kQuit, 0, 0); }

void Win32Loop::ShowError(const std::string& message) {
    MessageBoxW(GetActiveWindow(), WideText(message).c_str(), WideText(state_->title).c_str(), MB_OK | MB_ICONERROR);
}

void Win32Loop::SetCurrentThreadPriority(TThreadPriority priority) {
    SetThreadPriority(GetCurrentThread(), kPriorities[priority]);
}

TThreadPriority Win32Loop::MainThreadPriority() { return state_->mainPriority; }

}  // namespace saver
