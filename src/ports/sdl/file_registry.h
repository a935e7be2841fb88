#pragma once
// The registry of the native player: the current user's part kept in one small text
// file, read at the start and written again after every change.
//
//   [Software\ScreenSaver\Demo]
//   BgFullScreen=dword:00000001
//   Title="text"
//
// Every key is written, empty ones included (an empty user key still tells that the
// user has chosen); lines the reader does not know are skipped.
#include <string>

#include "runtime/memory_registry.h"

namespace saver {

class FileRegistry : public MemoryRegistry {
public:
    // Reads path when it exists; a missing file is an empty registry.
    explicit FileRegistry(std::string path);

    // "$XDG_CONFIG_HOME/saver-play/registry", else "$HOME/.config/saver-play/registry".
    static std::string DefaultPath();
    const std::string& Path() const { return path_; }

    bool OpenKey(const std::string& path, bool create) override;
    // Both raise "Failed to set data for '%s'" when the file cannot be written.
    void WriteInteger(const std::string& name, int value) override;
    void WriteString(const std::string& name, const std::string& value) override;

private:
    // Writes the whole registry through a temporary file beside path; false on failure.
    bool Save() const;
    void SaveOrRaise(const std::string& name) const;

    std::string path_;
};

}  // namespace saver
