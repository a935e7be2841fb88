#pragma once
// A registry held in memory: tests set keys and values up beforehand, read what the
// code wrote, and follow the order of its operations in a log.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry.h"

namespace saver {

class MemoryRegistry : public Registry {
public:
    struct Value {
        std::string name;  // as first set
        bool isInteger = true;
        uint32_t integer = 0;
        std::string text;
    };

    bool KeyExists(const std::string& path) override;
    bool OpenKey(const std::string& path, bool create) override;
    void CloseKey() override;
    bool ValueExists(const std::string& name) override;
    int ReadInteger(const std::string& name) override;
    void WriteInteger(const std::string& name, int value) override;
    std::string ReadString(const std::string& name) override;
    void WriteString(const std::string& name, const std::string& value) override;

    // Set-up and checks by tests; paths are absolute from the root, with or without the
    // leading "\", and like the real registry ignore letter case.
    void AddKey(const std::string& path);
    void SetInteger(const std::string& path, const std::string& name, uint32_t value);
    void SetString(const std::string& path, const std::string& name, const std::string& text);
    bool HasKey(const std::string& path) const;
    bool HasValue(const std::string& path, const std::string& name) const;
    // The REG_DWORD value, or nothing when it is missing or of another type.
    std::optional<uint32_t> IntegerAt(const std::string& path, const std::string& name) const;
    // The REG_SZ value, or nothing when it is missing or of another type.
    std::optional<std::string> StringAt(const std::string& path, const std::string& name) const;
    // Names of the key's values, in the order they were first set.
    std::vector<std::string> ValueNames(const std::string& path) const;
    // The key's values in the order they were first set; null when the key was never made.
    const std::vector<Value>* ValuesOf(const std::string& path) const;
    // Every key's path as first made, the root ("") included once it exists. A parent
    // exists through its children and is listed only once made in its own right.
    std::vector<std::string> KeyPaths() const;
    // Forgets a value (a test's set-up, or a value that a tool sets aside).
    void RemoveValue(const std::string& path, const std::string& name);

    // A key that exists but refuses full access: the existence test answers false
    // and opening it fails.
    void DenyAccess(const std::string& path);
    // Every write fails from now on (a full or read-only registry).
    void FailWrites(bool fail) { failWrites_ = fail; }

    // One line per operation: "exists <path>", "open <path>", "create <path>",
    // "close", "read <name>", "write <name>=<value>" (strings in double quotes);
    // paths as resolved.
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }

private:
    struct Key {
        std::string path;  // as first made
        bool denied = false;
        std::vector<Value> values;
        std::unordered_map<std::string, size_t> byName;  // upper-case name to its place in values
        Value* Find(const std::string& name);
        const Value* Find(const std::string& name) const;
        // Sets the value of that name, appending it when it is new.
        void Put(const std::string& name, bool isInteger, uint32_t integer, const std::string& text);
        void Remove(const std::string& name);
    };

    // Resolves path against the current key into its canonical form (components
    // joined by "\", no leading or trailing one).
    std::string Resolve(const std::string& path) const;
    static std::string Absolute(const std::string& path);
    Key* FindKey(const std::string& canonical);
    const Key* FindKey(const std::string& canonical) const;
    // A key made in its own right, or, made now, one that exists as a parent; null otherwise.
    Key* FindOrParent(const std::string& canonical);
    bool Exists(const std::string& canonical) const;
    Key& MakeKey(const std::string& canonical);
    Key& Root() { return MakeKey(""); }
    Key& Current();

    // By upper-case canonical path. Parents are not stored: a key exists when it is here
    // or when a key here lies below it, which keeps a long path linear in its length.
    std::map<std::string, Key> keys_;
    std::optional<std::string> current_;
    bool failWrites_ = false;
    std::vector<std::string> log_;
};

}  // namespace saver
