#pragma once
// FileSystem on the C and C++ runtime alone; serves the tools, the tests and, through
// the C runtime's own calls, the Windows build as well.
#include "platform/files.h"

namespace saver {

class StdFileSystem : public FileSystem {
public:
    std::string CreateTempFile(const std::string& extension) override;
    bool CopyWholeFile(const std::string& from, const std::string& to) override;
    bool RemoveFile(const std::string& path) override;
    std::unique_ptr<TStream> OpenShared(const std::string& path) override;

    // The user's temporary folder, without a trailing separator.
    static std::string TempFolder();
};

}  // namespace saver
