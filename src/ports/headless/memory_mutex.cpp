/*
 * Shares named entries between runs by counting handles: Exists and Create each add one, and
 * Release gives back all that this object took.
 */
#include "ports/headless/memory_mutex.h"

namespace saver {

bool MemoryMutexSpace::Exists(const std::string& name) const { return names_.count(name) != 0; }

bool MemoryMutexSpace::Owned(const std::string& name) const {
    auto it = names_.find(name);
    return it != names_.end() && it->second.owned;
}

// A true answer also takes a handle, so the name lives on until Release even if its maker lets go.
bool MemoryMutex::Exists(const std::string& name) {
    auto it = space_.names_.find(name);
    if (it == space_.names_.end()) return false;
    ++it->second.handles;
    handles_.push_back(name);
    return true;
}

void MemoryMutex::Create(const std::string& name) {
    MemoryMutexSpace::Entry& entry = space_.names_[name];
    ++entry.handles;
    // As with the system's call, an existing mutex is opened, not taken over.
    if (entry.handles == 1) {
        entry.owned = true;
        owned_.push_back(name);
    }
    handles_.push_back(name);
}

void MemoryMutex::Release() {
    // The entries are still there, held by this object's own handles, which are dropped
    // afterwards.
    for (const std::string& name : owned_) space_.names_[name].owned = false;
    owned_.clear();
    for (const std::string& name : handles_) {
        auto it = space_.names_.find(name);
        if (it != space_.names_.end() && --it->second.handles == 0) space_.names_.erase(it);
    }
    handles_.clear();
}

}  // namespace saver
