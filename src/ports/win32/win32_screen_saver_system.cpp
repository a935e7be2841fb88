#include "ports/win32/win32_screen_saver_system.h"

#include <windows.h>

#include <string>

namespace saver {

namespace {

const char* const kAgentLibrary = "Sage.DLL";
const char* const kAgentWindow = "ScrHots";

// The agent's library from the system folder, never one found along the search
// path; its own imports are looked for beside it. Null when it is not there.
HMODULE LoadAgentLibrary() {
    char folder[MAX_PATH + 1] = {};
    const UINT n = GetSystemDirectoryA(folder, sizeof folder);
    if (n == 0 || n >= sizeof folder) return nullptr;
    const std::string path = std::string(folder) + "\\" + kAgentLibrary;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HWND AgentWindow() {
    if (const HWND w = FindWindowA(kAgentWindow, nullptr)) return w;
    return FindWindowA(nullptr, kAgentWindow);
}

// Both entries take nothing, so the calling convention does not matter.
using AgentEntry = int(WINAPI*)();

}  // namespace

bool Win32ScreenSaverSystem::IsWindowsNT() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return true;
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool Win32ScreenSaverSystem::SystemAgentPresent() {
    bool present = false;
    if (const HMODULE library = LoadAgentLibrary()) {
        if (const FARPROC detect = GetProcAddress(library, "System_Agent_Detect"))
            present = reinterpret_cast<AgentEntry>(reinterpret_cast<void*>(detect))() != 0;
        FreeLibrary(library);
    }
    return present || AgentWindow() != nullptr;
}

void Win32ScreenSaverSystem::SettingsChanged() {
    if (const HMODULE library = LoadAgentLibrary()) {
        if (const FARPROC changed = GetProcAddress(library, "Screen_Saver_Changed"))
            reinterpret_cast<AgentEntry>(reinterpret_cast<void*>(changed))();
        FreeLibrary(library);
    }
    if (const HWND window = AgentWindow()) {
        // A hung agent must not hang the dialog.
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_USER, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &result);
    }
}

}  // namespace saver
