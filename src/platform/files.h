#pragma once
// Files and paths as the core needs them from the platform. Paths are UTF-8.
#include <memory>
#include <string>

#include "base/streams.h"

namespace saver {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Creates a new empty file with a unique name in the current user's temporary
    // folder, ending in extension (".scr"); returns its path, or "" when it cannot.
    virtual std::string CreateTempFile(const std::string& extension) = 0;
    // Copies a whole file, replacing the destination; false when it fails.
    virtual bool CopyWholeFile(const std::string& from, const std::string& to) = 0;
    // Deletes a file; false when it fails or the file does not exist.
    virtual bool RemoveFile(const std::string& path) = 0;
    // Opens a file read-only, shared with other readers (the running program's own
    // file among them); null when it cannot.
    virtual std::unique_ptr<TStream> OpenShared(const std::string& path) = 0;
    // Why the last CreateTempFile or CopyWholeFile that failed did, as a message:
    // the path concerned and the system's reason.
    virtual const std::string& LastFailure() const = 0;
    // The message for a write to path that failed with the errno value error: the
    // file's folder and the reason.
    virtual std::string WriteFailure(const std::string& path, int error) = 0;
};

}  // namespace saver
