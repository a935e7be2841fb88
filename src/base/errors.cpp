#include "base/errors.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace saver {

std::string FormatMessage(const char* pattern, const std::string& arg) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += arg;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string FileFailureReason(int error) {
    switch (error) {
    case ENOSPC:
        return "there is not enough space on the disk";
    case EACCES:
    case EPERM:
        return "access is denied";
    case EROFS:
        return "the disk is read-only";
    case ENOENT:
        return "no such file or folder";
    case ENOTDIR:
        return "a part of the path is not a folder";
    case EISDIR:
        return "it is a folder";
    case EEXIST:
        return "the file exists already";
    case ENAMETOOLONG:
        return "the path is too long";
    case EMFILE:
    case ENFILE:
        return "too many files are open";
    default:
        break;
    }
    const char* text = error ? std::strerror(error) : nullptr;
    return text && *text ? text : "unknown error";
}

void ClearFileError() {
    errno = 0;
#ifdef _WIN32
    _doserrno = 0;
#endif
}

int LastFileError() {
#ifdef _WIN32
    switch (_doserrno) {
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
        return ENOSPC;
    case 5:   // ERROR_ACCESS_DENIED
    case 32:  // ERROR_SHARING_VIOLATION
    case 33:  // ERROR_LOCK_VIOLATION
        return EACCES;
    case 19:  // ERROR_WRITE_PROTECT
        return EROFS;
    case 2:  // ERROR_FILE_NOT_FOUND
    case 3:  // ERROR_PATH_NOT_FOUND
        return ENOENT;
    case 80:   // ERROR_FILE_EXISTS
    case 183:  // ERROR_ALREADY_EXISTS
        return EEXIST;
    default:
        break;
    }
#endif
    return errno ? errno : EIO;
}

std::string FolderOf(const std::string& path) {
    const size_t end = path.find_last_of("\\/");
    return end == std::string::npos ? std::string() : path.substr(0, end);
}

}  // namespace saver
