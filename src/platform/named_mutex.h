#pragma once
// A system-wide named mutex: the single-instance guard of the saver run.
#include <string>

namespace saver {

class NamedMutex {
public:
    virtual ~NamedMutex() = default;
    // Opens the mutex by name, asking for no access rights; true when it exists.
    // A handle so got is kept until Release.
    virtual bool Exists(const std::string& name) = 0;
    // Creates the mutex owned by the caller and keeps its handle.
    virtual void Create(const std::string& name) = 0;
    // Releases every handle kept; the mutex is gone once no process holds it.
    virtual void Release() = 0;
};

}  // namespace saver
