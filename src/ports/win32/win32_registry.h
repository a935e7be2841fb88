#pragma once
// The registry under HKEY_CURRENT_USER. The header keeps <windows.h> out: its
// FormatMessage macro would rename the error-text formatter.
#include "platform/registry.h"

namespace saver {

class Win32Registry : public Registry {
public:
    Win32Registry() = default;
    ~Win32Registry() override { CloseKey(); }
    Win32Registry(const Win32Registry&) = delete;
    Win32Registry& operator=(const Win32Registry&) = delete;

    bool KeyExists(const std::string& path) override;
    bool OpenKey(const std::string& path, bool create) override;
    void CloseKey() override;
    bool ValueExists(const std::string& name) override;
    int ReadInteger(const std::string& name) override;
    void WriteInteger(const std::string& name, int value) override;
    std::string ReadString(const std::string& name) override;
    void WriteString(const std::string& name, const std::string& value) override;

private:
    void* current_ = nullptr;  // the HKEY opened, or null for the root
};

}  // namespace saver
