// Runs a program with TMP and TEMP naming a folder of the test's choice, which Wine
// would otherwise take from the prefix's registry. Arguments are wide, so any
// folder and program path pass whatever the code page.
//   with_temp [--boxes] FOLDER PROGRAM [ARG]...
// FOLDER is made if missing; the exit code is PROGRAM's. With --boxes it prints the
// text of each message box that PROGRAM shows ("box: TEXT", UTF-8), and leaves the
// box to whoever closes it.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// This process's environment with TMP and TEMP replaced.
std::vector<wchar_t> EnvironmentWith(const std::wstring& folder) {
    std::vector<wchar_t> block;
    wchar_t* env = GetEnvironmentStringsW();
    for (const wchar_t* p = env; *p; p += std::wcslen(p) + 1) {
        if (_wcsnicmp(p, L"TMP=", 4) == 0 || _wcsnicmp(p, L"TEMP=", 5) == 0) continue;
        block.insert(block.end(), p, p + std::wcslen(p) + 1);
    }
    FreeEnvironmentStringsW(env);
    for (const wchar_t* name : {L"TMP=", L"TEMP="}) {
        const std::wstring entry = name + folder;
        block.insert(block.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    }
    block.push_back(L'\0');
    return block;
}

struct Box {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
    auto* box = reinterpret_cast<Box*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (owner == box->process && std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(window)) {
        box->window = window;
        return FALSE;
    }
    return TRUE;
}

std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// The box's message: its static control (id 0xFFFF) that has text.
std::string BoxText(HWND box) {
    std::string text;
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(box, child, L"Static", nullptr)) {
        wchar_t buffer[2048] = {};
        GetWindowTextW(child, buffer, 2048);
        if (buffer[0]) text = Utf8(buffer);
    }
    return text;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    const bool boxes = count > 1 && std::wcscmp(argv[1], L"--boxes") == 0;
    if (boxes) {
        ++argv;
        --count;
    }
    if (!argv || count < 3) {
        std::fprintf(stderr, "usage: with_temp [--boxes] FOLDER PROGRAM [ARG]...\n");
        return 2;
    }
    CreateDirectoryW(argv[1], nullptr);
    std::wstring line;
    for (int i = 2; i < count; ++i) {
        // Quotes only where a blank needs them: the saver takes "/s" only as it is.
        const bool quote = std::wcschr(argv[i], L' ') != nullptr;
        if (!line.empty()) line += L' ';
        if (quote) line += L'"';
        line += argv[i];
        if (quote) line += L'"';
    }
    std::vector<wchar_t> environment = EnvironmentWith(argv[1]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, environment.data(),
                        nullptr, &startup, &process)) {
        std::fprintf(stderr, "with_temp: cannot start the program (error %lu)\n", GetLastError());
        return 2;
    }
    HWND seen = nullptr;
    while (WaitForSingleObject(process.hProcess, boxes ? 100 : INFINITE) == WAIT_TIMEOUT) {
        Box box{process.dwProcessId, nullptr};
        EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&box));
        if (box.window && box.window != seen) {
            seen = box.window;
            std::printf("box: %s\n", BoxText(box.window).c_str());
            std::fflush(stdout);
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
