#include "ports/win32/win32_files.h"

#include <windows.h>
#undef FormatMessage  // the error texts' formatter, not the system's

#include <cerrno>

#include "base/errors.h"
#include "base/unicode.h"

namespace saver {

std::string Win32FileSystem::WriteFailureReason(const std::string& path, int error) {
    // Less room left than one copy piece: the write failed for want of space.
    ULARGE_INTEGER free{};
    if (GetDiskFreeSpaceExW(WideOf(FolderOf(path)).c_str(), &free, nullptr, nullptr) && free.QuadPart < 65536)
        return FileFailureReason(ENOSPC);
    return StdFileSystem::WriteFailureReason(path, error);
}

}  // namespace saver
