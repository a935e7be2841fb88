// Plays one saver of the broken corpus with "/s" under Wine, as the system would,
// and checks what the corpus says of it: the texts of its error boxes (each closed
// with OK as it comes) and of its report, no crash, an end within the bound once a
// key is pressed, and no file left in its temporary folder (a private one, given
// to the saver as TMP and TEMP).
//   broken_run SAVER PLAY_MS ERRORS REPORT
// ERRORS and REPORT are the expected texts joined by " | ", "-" for none. Prints
// what it finds; exit code 0 when everything held.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "saver_windows.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

std::vector<std::string> Split(const std::string& joined) {
    std::vector<std::string> texts;
    if (joined == "-") return texts;
    size_t start = 0;
    for (;;) {
        const size_t bar = joined.find(" | ", start);
        texts.push_back(joined.substr(start, bar - start));
        if (bar == std::string::npos) return texts;
        start = bar + 3;
    }
}

void Pump(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(20);
    } while (GetTickCount() - start < ms);
}

// The environment of this process with TMP and TEMP naming folder.
std::vector<char> EnvironmentWith(const std::string& folder) {
    std::vector<char> block;
    const char* env = GetEnvironmentStringsA();
    for (const char* p = env; *p; p += std::strlen(p) + 1) {
        if (_strnicmp(p, "TMP=", 4) == 0 || _strnicmp(p, "TEMP=", 5) == 0) continue;
        block.insert(block.end(), p, p + std::strlen(p) + 1);
    }
    FreeEnvironmentStringsA(const_cast<char*>(env));
    for (const char* name : {"TMP=", "TEMP="}) {
        const std::string entry = name + folder;
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back('\0');
    }
    block.push_back('\0');
    return block;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0)
            names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : " | ") + t;
    return out.empty() ? "-" : out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: broken_run SAVER PLAY_MS ERRORS REPORT\n");
        return 2;
    }
    const std::string saver = argv[1];
    const DWORD play = static_cast<DWORD>(std::atoi(argv[2]));
    std::vector<std::string> expected = Split(argv[3]);
    const std::vector<std::string> report = Split(argv[4]);
    expected.insert(expected.end(), report.begin(), report.end());

    char base[MAX_PATH] = {};
    GetTempPathA(sizeof base, base);
    const std::string temp = std::string(base) + "broken-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(temp.c_str(), nullptr);
    std::vector<char> env = EnvironmentWith(temp);

    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string command = "\"" + saver + "\" /s";
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, env.data(), nullptr, &si, &pi)) {
        std::printf("FAILED: cannot start %s\n", saver.c_str());
        return 2;
    }

    // Plays for the bound, closing every box as it comes; a report box ends the
    // program once it is closed.
    std::vector<std::string> shown;
    HWND saverWindow = nullptr;
    const DWORD started = GetTickCount();
    while (GetTickCount() - started < play && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        const e2e::SaverWindows found = e2e::WindowsOf(pi.dwProcessId);
        if (found.saver) saverWindow = found.saver;
        for (HWND box : found.boxes) {
            const std::string text = e2e::BoxText(box);
            std::printf("box: %s\n", text.c_str());
            shown.push_back(text);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        Pump(found.boxes.empty() ? 100 : 500);
    }
    Check(saverWindow != nullptr, "the saver window was shown");
    Check(Joined(shown) == Joined(expected), "the boxes said \"" + Joined(expected) + "\"");

    // Still running: a key ends it, within the bound.
    const bool ended = WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0;
    Check(ended == !report.empty(), report.empty() ? "the saver runs until a key" : "the report ended the program");
    if (!ended && saverWindow) PostMessageA(saverWindow, WM_KEYDOWN, VK_SPACE, 0);
    const bool done = WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
    Check(done, "the run ended within 20 s of the key");
    DWORD code = STILL_ACTIVE;
    if (!done) TerminateProcess(pi.hProcess, 3);
    GetExitCodeProcess(pi.hProcess, &code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%lX", static_cast<unsigned long>(code));
    // A crash ends the process with its exception code (0xC0000005 and the like).
    Check(code == (report.empty() ? 0u : 1u), std::string("exit code ") + hex + ", no crash");
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    Sleep(500);  // the system removes files that were to go with their last handle
    const std::vector<std::string> left = FilesIn(temp);
    Check(left.empty(), "no file left in the temporary folder (" + Joined(left) + ")");
    for (const std::string& name : left) DeleteFileA((temp + "\\" + name).c_str());
    RemoveDirectoryA(temp.c_str());
    return failures ? 1 : 0;
}
