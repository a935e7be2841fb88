// A small program that plays the part of the system's display settings for
// saver.scr under Wine: it makes a window, starts the saver with a switch naming
// that window, checks what the saver put there, and ends it the way the system
// would. Prints what it finds; exit code 0 when everything held.
//   saver_host preview SAVER FORMAT   FORMAT prints the handle: "/p %u", "/p:0x%x", "/l 0%o"
//   saver_host config SAVER SWITCH    SWITCH "/c", "/c:1234" (owned, owner disabled) or "" (no owner)
//   saver_host error SAVER TEXT       "/s" shows the error box with TEXT over the saver; once it
//                                     is closed the saver runs on until a key ends it
//   saver_host orphan SAVER HOW       a host that ends without destroying its window ("exit") or
//                                     is killed ("kill"): the preview ends within 2 s all the same
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "saver_windows.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

// Runs this thread's messages for up to bound ms or until done() holds.
template <class F>
bool PumpUntil(F done, DWORD bound) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done()) return true;
        if (GetTickCount() - start > bound) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}

HWND MakeHost(int w, int h) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "SaverTestHost";
    RegisterClassA(&wc);
    RECT r{0, 0, w, h};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND host =
        CreateWindowExA(0, "SaverTestHost", "Display settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60,
                        r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(host);
    SetForegroundWindow(host);
    PumpUntil([] { return false; }, 300);
    return host;
}

bool Start(const std::string& commandLine, PROCESS_INFORMATION& process) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string line = commandLine;
    std::printf("starting: %s\n", line.c_str());
    return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) != 0;
}

// Waits for the process, running messages meanwhile; its exit code, or -1.
long WaitForEnd(const PROCESS_INFORMATION& process, DWORD bound) {
    PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, bound);
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) return -1;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<long>(code);
}

bool Running(const PROCESS_INFORMATION& process) { return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }

int Preview(const std::string& saver, const char* format) {
    HWND host = MakeHost(152, 112);
    char argument[64];
    std::snprintf(argument, sizeof argument, format, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host)));
    PROCESS_INFORMATION process{};
    if (!Start("\"" + saver + "\" " + argument, process)) return 2;

    HWND child = nullptr;
    PumpUntil(
        [&] {
            child = FindWindowExA(host, nullptr, nullptr, nullptr);
            return child && IsWindowVisible(child);
        },
        20000);
    Check(child != nullptr, "a child window appears in the host");
    if (child) {
        DWORD owner = 0;
        GetWindowThreadProcessId(child, &owner);
        Check(owner == process.dwProcessId, "the child belongs to the saver");
        RECT hostClient{}, childWindow{};
        GetClientRect(host, &hostClient);
        MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&hostClient), 2);
        GetWindowRect(child, &childWindow);
        Check(EqualRect(&hostClient, &childWindow) != 0, "the child fills the host's client area");
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        Check((style & WS_CHILD) && (style & WS_VISIBLE) && !(style & (WS_BORDER | WS_CAPTION)),
              "the child is visible and borderless");
    }
    Check(Running(process), "the saver keeps running while the host window exists");
    DestroyWindow(host);
    const long code = WaitForEnd(process, 20000);
    Check(code == 0, "the saver ends with exit code 0 once the host window is gone");
    if (code < 0) TerminateProcess(process.hProcess, 1);
    return failures ? 1 : 0;
}

struct Found {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<Found*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == found->process && IsWindowVisible(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

int Config(const std::string& saver, const std::string& mode) {
    HWND host = MakeHost(300, 200);
    PROCESS_INFORMATION process{};
    if (!Start("\"" + saver + "\" " + mode, process)) return 2;
    Found found{process.dwProcessId, nullptr};
    PumpUntil(
        [&] {
            EnumWindows(&FindTopLevel, reinterpret_cast<LPARAM>(&found));
            return found.window != nullptr;
        },
        20000);
    Check(found.window != nullptr, "the configuration form appears");
    if (found.window) {
        const HWND owner = GetWindow(found.window, GW_OWNER);
        if (mode.empty()) {
            Check(owner == nullptr, "with no switch the form has no owner");
            Check(IsWindowEnabled(host) != 0, "with no switch other windows stay enabled");
        } else {
            Check(owner == host, "the form is owned by the foreground window");
            Check(IsWindowEnabled(host) == 0, "the owner is disabled while the form is open");
        }
        PostMessageA(found.window, WM_CLOSE, 0, 0);
    }
    const long code = WaitForEnd(process, 20000);
    Check(code == 0, "closing the form ends the run with exit code 0");
    Check(IsWindowEnabled(host) != 0, "the owner is enabled again");
    if (code < 0) TerminateProcess(process.hProcess, 1);
    DestroyWindow(host);
    return failures ? 1 : 0;
}

int Error(const std::string& saver, const std::string& expected) {
    PROCESS_INFORMATION process{};
    if (!Start("\"" + saver + "\" /s", process)) return 2;
    e2e::SaverWindows found{process.dwProcessId, nullptr, {}};
    HWND box = nullptr;
    PumpUntil(
        [&] {
            found = e2e::WindowsOf(process.dwProcessId);
            if (!found.boxes.empty()) box = found.boxes.front();
            return box && found.saver;
        },
        20000);
    Check(found.saver != nullptr, "the saver window is shown");
    Check(box != nullptr, "an error box is shown");
    if (box) {
        const std::string text = e2e::BoxText(box);
        std::printf("box text: %s\n", text.c_str());
        Check(text == expected, "the box shows the error's text");
        Check(GetWindow(box, GW_OWNER) == found.saver, "the box stands over the saver window");
        Check(found.saver && !IsWindowEnabled(found.saver), "the saver window takes no input meanwhile");
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        PumpUntil([&] { return !IsWindow(box); }, 10000);
        Check(!IsWindow(box), "OK closes the box");
    }
    Check(PumpUntil([] { return false; }, 1000) || Running(process), "the saver runs on after the box");
    if (found.saver) PostMessageA(found.saver, WM_KEYDOWN, VK_SPACE, 0);
    const long code = WaitForEnd(process, 20000);
    Check(code == 0, "a key then ends the run with exit code 0");
    if (code < 0) TerminateProcess(process.hProcess, 1);
    return failures ? 1 : 0;
}

// The host of the orphan case: starts the preview, waits for its child window,
// then ends at once or waits to be killed. Its window is never destroyed.
int OrphanHost(const std::string& saver, const char* how) {
    HWND host = MakeHost(152, 112);
    char argument[64];
    std::snprintf(argument, sizeof argument, "/p %u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host)));
    PROCESS_INFORMATION process{};
    if (!Start("\"" + saver + "\" " + argument, process)) return 2;
    // It ends once the test holds the preview's process.
    const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "SaverOrphanHostGo");
    PumpUntil([&] { return WaitForSingleObject(go, 0) == WAIT_OBJECT_0; }, 20000);
    if (std::strcmp(how, "exit") == 0) ExitProcess(0);
    PumpUntil([] { return false; }, 60000);
    return 3;
}

int Orphan(const std::string& saver, const char* how) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "SaverOrphanHostGo");
    ResetEvent(go);
    PROCESS_INFORMATION host{};
    if (!Start("\"" + std::string(self) + "\" orphan-host \"" + saver + "\" " + how, host)) return 2;
    // The preview: the process that owns the child of the host's window.
    HANDLE preview = nullptr;
    PumpUntil(
        [&] {
            const HWND window = FindWindowA("SaverTestHost", nullptr);
            const HWND child = window ? FindWindowExA(window, nullptr, nullptr, nullptr) : nullptr;
            DWORD owner = 0;
            if (child) GetWindowThreadProcessId(child, &owner);
            if (owner) preview = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, owner);
            return preview != nullptr;
        },
        20000);
    Check(preview != nullptr, "the preview's child window appears in the host");
    if (!preview) {
        TerminateProcess(host.hProcess, 1);
        return 1;
    }
    if (std::strcmp(how, "kill") == 0) TerminateProcess(host.hProcess, 9);
    else SetEvent(go);
    Check(WaitForSingleObject(host.hProcess, 20000) == WAIT_OBJECT_0, "the host ends");
    const DWORD gone = GetTickCount();
    const bool ended = WaitForSingleObject(preview, 2000) == WAIT_OBJECT_0;
    std::printf("the preview ended %lu ms after its host\n", static_cast<unsigned long>(GetTickCount() - gone));
    Check(ended, how[0] == 'k' ? "the preview ends within 2 s of its host's kill"
                               : "the preview ends within 2 s of its host's exit without destroying the window");
    if (!ended) TerminateProcess(preview, 1);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "orphan") == 0) return Orphan(argv[2], argv[3]);
    if (argc >= 4 && std::strcmp(argv[1], "orphan-host") == 0) return OrphanHost(argv[2], argv[3]);
    if (argc >= 4 && std::strcmp(argv[1], "error") == 0) return Error(argv[2], argv[3]);
    if (argc >= 4 && std::strcmp(argv[1], "preview") == 0) return Preview(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "config") == 0) return Config(argv[2], argc >= 4 ? argv[3] : "");
    std::fprintf(stderr,
                 "usage: saver_host preview SAVER FORMAT | config SAVER [SWITCH] | error SAVER TEXT | orphan SAVER "
                 "exit|kill\n");
    return 2;
}
