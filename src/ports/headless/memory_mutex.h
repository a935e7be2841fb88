#pragma once
// Named mutexes of a pretend system: several runs in one test share a space, and a
// mutex exists while some run keeps a handle to it.
#include <map>
#include <string>
#include <vector>

#include "platform/named_mutex.h"

namespace saver {

class MemoryMutexSpace {
public:
    bool Exists(const std::string& name) const;
    // The run that made it and has not released it, if any.
    bool Owned(const std::string& name) const;

private:
    friend class MemoryMutex;
    struct Entry {
        int handles = 0;
        bool owned = false;
    };
    std::map<std::string, Entry> names_;
};

class MemoryMutex : public NamedMutex {
public:
    explicit MemoryMutex(MemoryMutexSpace& space) : space_(space) {}
    ~MemoryMutex() override { Release(); }

    bool Exists(const std::string& name) override;
    void Create(const std::string& name) override;
    void Release() override;

private:
    MemoryMutexSpace& space_;
    std::vector<std::string> handles_;
    std::vector<std::string> owned_;
};

}  // namespace saver
