#pragma once
// The registry contract's Env for a registry whose store is a MemoryRegistry (the
// in-memory registry itself, or one that also keeps it in a file): the store is
// read and written directly.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/memory_registry.h"

namespace saver::test {

struct MemoryStoreEnv {
    explicit MemoryStoreEnv(MemoryRegistry& store) : store_(store) {}
    Registry& Reg() { return store_; }
    std::string Base() { return "\\Software\\SaverTests"; }
    void SetString(const std::string& path, const std::string& name, const std::string& text) {
        store_.SetString(path, name, text);
    }
    void SetInteger(const std::string& path, const std::string& name, uint32_t value) {
        store_.SetInteger(path, name, value);
    }
    bool HasKey(const std::string& path) { return store_.HasKey(path); }
    std::optional<uint32_t> IntegerAt(const std::string& path, const std::string& name) {
        return store_.IntegerAt(path, name);
    }

private:
    MemoryRegistry& store_;
};

}  // namespace saver::test
