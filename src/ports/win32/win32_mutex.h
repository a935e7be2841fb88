/*
 * Keeps handles to named mutexes and closes them together, on Release or at destruction.
 */
#pragma once
// The system's named mutexes.
#include <windows.h>

#include <vector>

#include "platform/named_mutex.h"

namespace saver {

class Win32NamedMutex : public NamedMutex {
public:
    Win32NamedMutex() = default;
    ~Win32NamedMutex() override { Release(); }
    Win32NamedMutex(const Win32NamedMutex&) = delete;
    Win32NamedMutex& operator=(const Win32NamedMutex&) = delete;

    // A mutex found is held open too, so its name outlives its creator until Release.
    bool Exists(const std::string& name) override;
    void Create(const std::string& name) override;
    void Release() override;

private:
    std::vector<HANDLE> handles_;
};

}  // namespace saver
