#pragma once
// The runtime's file system with what only the system can tell: the Windows C
// runtime reports a full disk as an invalid argument, or not at all.
#include "runtime/std_files.h"

namespace saver {

class Win32FileSystem : public StdFileSystem {
protected:
    std::string WriteFailureReason(const std::string& path, int error) override;
};

}  // namespace saver
