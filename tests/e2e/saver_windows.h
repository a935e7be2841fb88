// Finding what a saver process under test shows: its saver window, its message
// boxes and the texts in them. For the Win32 test programs that drive saver.scr.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace e2e {

struct SaverWindows {
    DWORD process;
    HWND saver = nullptr;
    std::vector<HWND> boxes;  // visible dialog boxes, in the system's z order
};

// EnumWindows callback; data is a SaverWindows with process set.
inline BOOL CALLBACK FindSaverWindows(HWND window, LPARAM data) {
    auto* found = reinterpret_cast<SaverWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != found->process || !IsWindowVisible(window)) return TRUE;
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") == 0) found->boxes.push_back(window);
    if (std::strcmp(name, "SaverFormWindow") == 0) found->saver = window;
    return TRUE;
}

inline SaverWindows WindowsOf(DWORD process) {
    SaverWindows found{process, nullptr, {}};
    EnumWindows(&FindSaverWindows, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The texts of a box's static controls, one after the other.
inline BOOL CALLBACK CollectStaticText(HWND window, LPARAM data) {
    auto* text = reinterpret_cast<std::string*>(data);
    char buffer[1024] = {};
    char name[64] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    GetClassNameA(window, name, sizeof name);
    if (_stricmp(name, "Static") == 0 && buffer[0]) *text += buffer;
    return TRUE;
}

inline std::string BoxText(HWND box) {
    std::string text;
    EnumChildWindows(box, &CollectStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

}  // namespace e2e
