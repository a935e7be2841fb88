#pragma once
// The registry as the core needs it: one object with a root (the current user's
// part) and at most one current key; Booleans are 32-bit integers.
#include <string>

#include "base/errors.h"

namespace saver {

// A value that cannot be read or written; its text names the value.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

namespace msg {
constexpr const char* RegGetDataFailed = "Failed to get data for '%s'";
constexpr const char* RegInvalidDataType = "Invalid data type for '%s'";
constexpr const char* RegSetDataFailed = "Failed to set data for '%s'";
}  // namespace msg

class Registry {
public:
    virtual ~Registry() = default;

    // Paths starting with "\" are absolute from the root; others are relative to the
    // current key, or to the root when no key is current.

    // True when the key can be opened with full access; the current key stays as it was.
    virtual bool KeyExists(const std::string& path) = 0;
    // Makes the key current (closing the one before); with create, a missing key is
    // made. False when it cannot be opened.
    virtual bool OpenKey(const std::string& path, bool create) = 0;
    // Releases the current key; values are then those of the root.
    virtual void CloseKey() = 0;
    // Whether the current key has a value of that name, of any type.
    virtual bool ValueExists(const std::string& name) = 0;
    // A REG_DWORD of the current key. Raises ERegistryException "Failed to get data
    // for '%s'" when it is missing and "Invalid data type for '%s'" when it is not
    // a 32-bit integer.
    virtual int ReadInteger(const std::string& name) = 0;
    // Writes a REG_DWORD; raises "Failed to set data for '%s'" when that fails.
    virtual void WriteInteger(const std::string& name, int value) = 0;
    // A REG_SZ of the current key; the same errors as ReadInteger ("Invalid data type"
    // for a value of another type).
    virtual std::string ReadString(const std::string& name) = 0;
    // Writes a REG_SZ; raises "Failed to set data for '%s'" when that fails.
    virtual void WriteString(const std::string& name, const std::string& value) = 0;

    // Booleans: written as 0 or 1, true for any value other than 0.
    bool ReadBool(const std::string& name) { return ReadInteger(name) != 0; }
    void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
};

// Opens a key for the length of a scope and closes it however the scope ends.
class RegistryKeyScope {
public:
    RegistryKeyScope(Registry& registry, const std::string& path, bool create)
        : registry_(registry), open_(registry.OpenKey(path, create)) {}
    ~RegistryKeyScope() {
        if (open_) registry_.CloseKey();
    }
    RegistryKeyScope(const RegistryKeyScope&) = delete;
    RegistryKeyScope& operator=(const RegistryKeyScope&) = delete;
    bool IsOpen() const { return open_; }

private:
    Registry& registry_;
    bool open_;
};

}  // namespace saver
