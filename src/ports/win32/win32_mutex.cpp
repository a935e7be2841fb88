#include "ports/win32/win32_mutex.h"

namespace saver {

bool Win32NamedMutex::Exists(const std::string& name) {
    // No access asked for: only whether the name is there matters.
    const HANDLE h = OpenMutexA(0, FALSE, name.c_str());
    if (!h) return false;
    handles_.push_back(h);
    return true;
}

void Win32NamedMutex::Create(const std::string& name) {
    if (const HANDLE h = CreateMutexA(nullptr, TRUE, name.c_str())) handles_.push_back(h);
}

void Win32NamedMutex::Release() {
    for (HANDLE h : handles_) {
        ReleaseMutex(h);  // fails without effect on a handle this run does not own
        CloseHandle(h);
    }
    handles_.clear();
}

}  // namespace saver
