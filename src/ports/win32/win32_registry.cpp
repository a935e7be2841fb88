#include "ports/win32/win32_registry.h"

#include <windows.h>
#undef FormatMessage  // the error texts' formatter, not the system's

#include "base/unicode.h"

namespace saver {

namespace {

HKEY Current(void* current) { return current ? static_cast<HKEY>(current) : HKEY_CURRENT_USER; }

// The key a path starts from, and the rest of it.
HKEY BaseOf(void* current, const std::string& path, std::string& subkey) {
    if (!path.empty() && path[0] == '\\') {
        subkey = path.substr(1);
        return HKEY_CURRENT_USER;
    }
    subkey = path;
    return Current(current);
}

}  // namespace

bool Win32Registry::KeyExists(const std::string& path) {
    std::string subkey;
    const HKEY base = BaseOf(current_, path, subkey);
    HKEY key = nullptr;
    if (RegOpenKeyExW(base, WideOf(subkey).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool Win32Registry::OpenKey(const std::string& path, bool create) {
    std::string subkey;
    const HKEY base = BaseOf(current_, path, subkey);
    HKEY key = nullptr;
    // Key paths carry the saver's name, which may lie outside the code page.
    const WideString wide = WideOf(subkey);
    const LONG rc = create ? RegCreateKeyExW(base, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr)
                           : RegOpenKeyExW(base, wide.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (rc != ERROR_SUCCESS) return false;
    CloseKey();
    current_ = key;
    return true;
}

void Win32Registry::CloseKey() {
    if (current_) RegCloseKey(static_cast<HKEY>(current_));
    current_ = nullptr;
}

bool Win32Registry::ValueExists(const std::string& name) {
    return RegQueryValueExA(Current(current_), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

int Win32Registry::ReadInteger(const std::string& name) {
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    const LONG rc =
        RegQueryValueExA(Current(current_), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    // A longer value of another type exists all the same.
    if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA)
        throw ERegistryException(FormatMessage(msg::RegGetDataFailed, name));
    if (rc == ERROR_MORE_DATA || type != REG_DWORD || size != sizeof data)
        throw ERegistryException(FormatMessage(msg::RegInvalidDataType, name));
    return static_cast<int>(data);
}

void Win32Registry::WriteInteger(const std::string& name, int value) {
    const DWORD data = static_cast<DWORD>(value);
    if (RegSetValueExA(Current(current_), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                       sizeof data) != ERROR_SUCCESS)
        throw ERegistryException(FormatMessage(msg::RegSetDataFailed, name));
}

std::string Win32Registry::ReadString(const std::string& name) {
    const HKEY key = Current(current_);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        throw ERegistryException(FormatMessage(msg::RegGetDataFailed, name));
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException(FormatMessage(msg::RegInvalidDataType, name));
    std::string text(size, '\0');
    if (size > 0 &&
        RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &size) != ERROR_SUCCESS)
        throw ERegistryException(FormatMessage(msg::RegGetDataFailed, name));
    text.resize(size);
    // The stored size counts the terminating zero, when the writer stored one.
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

void Win32Registry::WriteString(const std::string& name, const std::string& value) {
    if (RegSetValueExA(Current(current_), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS)
        throw ERegistryException(FormatMessage(msg::RegSetDataFailed, name));
}

}  // namespace saver
