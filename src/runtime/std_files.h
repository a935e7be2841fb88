#pragma once
// FileSystem on the C and C++ runtime alone; serves the tools, the tests and, through
// the C runtime's wide-character calls, the Windows build as well.
#include <functional>
#include <string>

#include "platform/files.h"

namespace saver {

class StdFileSystem : public FileSystem {
public:
    std::string CreateTempFile(const std::string& extension) override;
    bool CopyWholeFile(const std::string& from, const std::string& to) override;
    bool RemoveFile(const std::string& path) override;
    std::unique_ptr<TStream> OpenShared(const std::string& path) override;
    const std::string& LastFailure() const override { return failure_; }
    std::string WriteFailure(const std::string& path, int error) override;

    // The user's temporary folder, without a trailing separator.
    static std::string TempFolder();

    // Whether the process that made a file of ours (its id in the name) still runs.
    using MakerRuns = std::function<bool(unsigned processId, const std::string& path)>;
    // Removes the files that CreateTempFile made in folder for processes that no
    // longer run; nothing else is touched. Returns how many went.
    static int RemoveStaleFiles(const std::string& folder, const MakerRuns& runs);
    // The id that this process puts in its names.
    static unsigned ProcessId();
    // Reads a process id out of a name that CreateTempFile made; false for any other.
    static bool IsOwnName(const std::string& name, unsigned& processId);

protected:
    // Why a write to path failed; a port may know better than the runtime's errno.
    virtual std::string WriteFailureReason(const std::string& path, int error);

private:
    std::string failure_;
};

}  // namespace saver
