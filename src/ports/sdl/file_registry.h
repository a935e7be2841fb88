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
#include <cstddef>
#include <string>

#include "runtime/memory_registry.h"

namespace saver {

class FileRegistry : public MemoryRegistry {
public:
    // Far beyond what a user's choices take; a larger file is no registry of ours.
    static constexpr size_t kMaxBytes = size_t(1) << 20;

    // Reads path when it exists; a missing file is an empty registry. Raises
    // saver::Exception naming the file when it is there but cannot be taken: not a
    // plain file (a folder, a FIFO, a device), not readable, larger than kMaxBytes.
    // Nothing here waits on the file.
    explicit FileRegistry(std::string path);

    // "$XDG_CONFIG_HOME/saver-play/registry", else "$HOME/.config/saver-play/registry".
    static std::string DefaultPath();
    const std::string& Path() const { return path_; }

    // The file's text of a registry, and the reading of such a text into one.
    static std::string Text(const MemoryRegistry& registry);
    static void Parse(const std::string& text, MemoryRegistry& into);

    // Why the last save failed, naming the file; empty when it succeeded.
    const std::string& SaveError() const { return saveError_; }

    bool OpenKey(const std::string& path, bool create) override;
    // Both raise "Failed to set data for '%s'" when the file cannot be written.
    void WriteInteger(const std::string& name, int value) override;
    void WriteString(const std::string& name, const std::string& value) override;

private:
    // Writes the whole registry through a temporary file beside path; false on failure.
    bool Save();
    void SaveOrRaise(const std::string& name);

    std::string path_;
    std::string saveError_;
};

}  // namespace saver
