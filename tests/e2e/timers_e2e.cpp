// The timers on the Win32 event loop, with real threads and the real clock.
//   timers_e2e ticks    several timers tick on the main thread only, one at a time
//   timers_e2e modal    ticks go on in a loop of a handler's own (a dialog's), and in
//                       the event loop's wait after it
//   timers_e2e destroy  destroying a timer whose worker waits in the hand-over returns
//   timers_e2e fatal    a threaded timer's handler error ends the program with exit
//                       code 1 after the report; prints the report's text
//   timers_e2e idle     held and waiting workers use no processor time over a second
//   timers_e2e spin     the same measure with a spinning thread beside: must fail
// Exit code 0 when the mode's checks hold.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/scr_timer.h"
#include "app/thdtimer.h"
#include "app/timer.h"
#include "base/errors.h"
#include "ports/win32/win32_loop.h"

// After our headers: the system's FormatMessage macro would rename our function.
#include <windows.h>
#undef FormatMessage

namespace {

using namespace saver;

int failures = 0;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what);
    ++failures;
}

// Every handler notes whether it runs on the main thread and whether another handler
// is running at the same moment.
struct Probe {
    DWORD mainThread = GetCurrentThreadId();
    bool inside = false;
    int wrongThread = 0;
    int overlaps = 0;

    void Tick(int& count) {
        if (GetCurrentThreadId() != mainThread) ++wrongThread;
        if (inside) ++overlaps;
        inside = true;
        Sleep(1);  // widens the window in which an overlap would show
        ++count;
        inside = false;
    }
};

int Ticks() {
    Win32Loop loop("timers_e2e");
    Probe probe;
    constexpr int kEnough = 20;
    std::vector<int> counts(5, 0);
    auto enough = [&] {
        for (int c : counts)
            if (c < kEnough) return false;
        return true;
    };
    auto handled = [&](int i) {
        probe.Tick(counts[i]);
        if (enough()) loop.Quit();
    };

    std::vector<std::unique_ptr<TThreadedTimer>> threaded;
    const std::uint16_t intervals[] = {7, 11, 13};
    for (int i = 0; i < 3; ++i) {
        threaded.push_back(std::make_unique<TThreadedTimer>(loop));
        threaded.back()->SetInterval(intervals[i]);
        threaded.back()->SetOnTimer([&, i](TThreadedTimer&) { handled(i); });
    }
    TScrTimer scr(loop);
    scr.SetInterval(5);
    scr.SetOnTimer([&](TScrTimer&) { handled(3); });
    TTimer message(loop);
    message.SetInterval(10);
    message.SetOnTimer([&](TTimer&) { handled(4); });

    loop.Run();
    std::printf("ticks: %d %d %d %d %d\n", counts[0], counts[1], counts[2], counts[3], counts[4]);
    Check(enough(), "every timer ticked");
    Check(probe.wrongThread == 0, "every tick ran on the main thread");
    Check(probe.overlaps == 0, "no two ticks ran at once");
    return failures == 0 ? 0 : 1;
}

int Modal() {
    Win32Loop loop("timers_e2e");
    Probe probe;
    constexpr int kEnough = 10;
    int counts[3] = {0, 0, 0};
    auto atLeast = [&](const int(&from)[3]) {
        for (int i = 0; i < 3; ++i)
            if (counts[i] < from[i] + kEnough) return false;
        return true;
    };
    TThreadedTimer threaded(loop);
    threaded.SetInterval(7);
    threaded.SetOnTimer([&](TThreadedTimer&) { probe.Tick(counts[0]); });
    TScrTimer scr(loop);
    scr.SetInterval(5);
    scr.SetOnTimer([&](TScrTimer&) { probe.Tick(counts[1]); });
    TTimer message(loop);
    message.SetInterval(10);
    int before[3] = {}, inside[3] = {};
    bool modalDone = false;
    message.SetOnTimer([&](TTimer&) {
        probe.Tick(counts[2]);
        if (counts[2] != 3) return;
        // As a dialog shown from a handler: a message loop of its own until it has
        // seen every timer tick often enough.
        std::copy(std::begin(counts), std::end(counts), before);
        MSG msg;
        while (!atLeast(before) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::copy(std::begin(counts), std::end(counts), inside);
        modalDone = true;
    });
    TTimer after(loop);
    after.SetInterval(10);
    after.SetOnTimer([&](TTimer&) {
        if (modalDone && atLeast(inside)) loop.Quit();
    });
    loop.Run();
    std::printf("ticks before the dialog's loop: %d %d %d, at its end: %d %d %d, at the end: %d %d %d\n", before[0],
                before[1], before[2], inside[0], inside[1], inside[2], counts[0], counts[1], counts[2]);
    Check(modalDone && atLeast(before), "every timer ticked in the dialog's loop");
    Check(atLeast(inside), "every timer ticked after it");
    Check(probe.wrongThread == 0, "every tick ran on the main thread");
    return failures == 0 ? 0 : 1;
}

// Signals when a worker has posted its tick: the worker then waits in the hand-over.
class ProbeLoop : public Win32Loop {
public:
    ProbeLoop() : Win32Loop("timers_e2e"), posted_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~ProbeLoop() override { CloseHandle(posted_); }

    bool WaitForAPost() { return WaitForSingleObject(posted_, 20000) == WAIT_OBJECT_0; }

protected:
    void Enqueue(std::shared_ptr<PostedWork> work) override {
        Win32Loop::Enqueue(std::move(work));
        SetEvent(posted_);
    }

private:
    HANDLE posted_;
};

int Destroy() {
    ProbeLoop loop;
    int handled = 0;
    loop.Post([&] {
        // The main thread is busy here, so the tick stays in the hand-over.
        auto threaded = std::make_unique<TThreadedTimer>(loop);
        threaded->SetInterval(1);
        threaded->SetOnTimer([&](TThreadedTimer&) { ++handled; });
        Check(loop.WaitForAPost(), "the threaded timer's worker handed a tick over");
        threaded.reset();

        auto scr = std::make_unique<TScrTimer>(loop);
        scr->SetInterval(1000);
        scr->SetOnTimer([&](TScrTimer&) { ++handled; });
        Check(loop.WaitForAPost(), "the screen-saver timer's worker handed a tick over");
        scr.reset();

        // And a worker in the middle of a long wait.
        auto waiting = std::make_unique<TThreadedTimer>(loop);
        waiting->SetInterval(60000);
        waiting->SetOnTimer([&](TThreadedTimer&) { ++handled; });
        Sleep(20);
        waiting.reset();
        std::printf("destroyed\n");
        loop.Quit();
    });
    loop.Run();
    Check(handled == 0, "no handler ran once its timer's destruction had begun");
    return failures == 0 ? 0 : 1;
}

struct ReportBox {
    HWND box = nullptr;
    std::string text;
};

BOOL CALLBACK FindTheBox(HWND window, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (process != GetCurrentProcessId() || std::strcmp(cls, "#32770") != 0) return TRUE;
    reinterpret_cast<ReportBox*>(param)->box = window;
    return FALSE;
}

BOOL CALLBACK ReadTheText(HWND child, LPARAM param) {
    char cls[64] = {};
    char text[1024] = {};
    GetClassNameA(child, cls, sizeof cls);
    GetWindowTextA(child, text, sizeof text);
    if (_stricmp(cls, "Static") == 0 && text[0]) reinterpret_cast<ReportBox*>(param)->text += text;
    return TRUE;
}

// Finds the report's box of this process, prints its texts and presses OK.
void AnswerTheReport() {
    ReportBox found;
    for (int tries = 0; tries < 1000 && !found.box; ++tries) {
        Sleep(20);
        EnumWindows(FindTheBox, reinterpret_cast<LPARAM>(&found));
    }
    if (!found.box) {
        std::printf("no report box appeared\n");
        std::fflush(stdout);
        return;
    }
    char caption[256] = {};
    GetWindowTextA(found.box, caption, sizeof caption);
    EnumChildWindows(found.box, ReadTheText, reinterpret_cast<LPARAM>(&found));
    std::printf("report box \"%s\": %s\n", caption, found.text.c_str());
    std::fflush(stdout);
    PostMessageA(found.box, WM_COMMAND, IDOK, 0);
}

int Fatal() {
    Win32Loop loop("timers_e2e");
    std::thread answer(AnswerTheReport);
    answer.detach();
    TThreadedTimer timer(loop);
    timer.SetInterval(50);
    timer.SetOnTimer([](TThreadedTimer&) { throw EConvertError(FormatMessage(msg::InvalidInteger, "12x")); });
    loop.Run();
    std::printf("the loop ended without the end of the program\n");
    return 3;
}

double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Exit code 2 when the second used more processor time than an idle process may.
int Idle(bool spin) {
    Win32Loop loop("timers_e2e");
    std::vector<std::unique_ptr<TThreadedTimer>> threaded;
    for (int i = 0; i < 16; ++i) {
        threaded.push_back(std::make_unique<TThreadedTimer>(loop));
        threaded.back()->SetInterval(60000);
        threaded.back()->SetEnabled(i % 2 == 0);  // half held, half waiting
        threaded.back()->SetOnTimer([](TThreadedTimer&) {});
    }
    TScrTimer waiting(loop);  // ticks at once, then waits a minute
    waiting.SetInterval(60000);
    waiting.SetOnTimer([](TScrTimer&) {});
    TScrTimer resting(loop);
    resting.SetOnTimer([](TScrTimer&) {});
    resting.SetEnabled(false);

    std::atomic<bool> stop{false};
    std::thread spinner;
    if (spin)
        spinner = std::thread([&stop] {
            while (!stop.load()) {
            }
        });

    double start = 0;
    double used = 0;
    TTimer settle(loop);
    TTimer measure(loop);
    settle.SetInterval(200);
    settle.SetOnTimer([&](TTimer& self) {
        self.SetEnabled(false);
        start = CpuSeconds();
        measure.SetEnabled(true);
    });
    measure.SetEnabled(false);
    measure.SetInterval(1000);
    measure.SetOnTimer([&](TTimer&) {
        used = CpuSeconds() - start;
        loop.Quit();
    });
    loop.Run();
    stop = true;
    if (spinner.joinable()) spinner.join();
    std::printf("processor time over an idle second: %.3f s\n", used);
    return used < 0.25 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "ticks") return Ticks();
    if (mode == "modal") return Modal();
    if (mode == "destroy") return Destroy();
    if (mode == "fatal") return Fatal();
    if (mode == "idle") return Idle(false);
    if (mode == "spin") return Idle(true);
    std::fprintf(stderr, "usage: timers_e2e ticks|modal|destroy|fatal|idle|spin\n");
    return 2;
}
