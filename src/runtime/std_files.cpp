#include "runtime/std_files.h"

#include "base/errors.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "base/unicode.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace saver {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif
constexpr const char* kPrefix = "saver-";

// Creates path exclusively; the errno value when it cannot, 0 when it did.
int CreateExclusive(const std::string& path) {
    ClearFileError();
#ifdef _WIN32
    const int fd =
        _wsopen(WideOf(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (fd < 0) return LastFileError();
    _close(fd);
#else
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0) return LastFileError();
    ::close(fd);
#endif
    return 0;
}

std::FILE* OpenFile(const std::string& path, bool write) {
#ifdef _WIN32
    return _wfopen(WideOf(path).c_str(), write ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

// Lower-case hexadecimal, without the C runtime's formatted output (which would
// bring its whole printf into the engine).
std::string Hex(unsigned value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdef"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

// Reads up to limit hexadecimal digits at name[at], moving at past them.
bool HexAt(const std::string& name, size_t& at, size_t limit, unsigned& value) {
    const size_t start = at;
    value = 0;
    while (at < name.size() && at - start < limit) {
        const char c = name[at];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else break;
        value = value * 16 + digit;
        ++at;
    }
    return at > start;
}

// The names in folder that are regular files.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
#ifdef _WIN32
    _wfinddata_t data;
    const intptr_t find = _wfindfirst(WideOf(folder + "\\saver-*").c_str(), &data);
    if (find == -1) return names;
    do {
        if (!(data.attrib & (_A_SUBDIR | _A_RDONLY | _A_SYSTEM))) names.push_back(Utf8OfWide(data.name));
    } while (_wfindnext(find, &data) == 0);
    _findclose(find);
#else
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st;
        const std::string name = entry->d_name;
        if (::lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    ::closedir(dir);
#endif
    return names;
}

}  // namespace

unsigned StdFileSystem::ProcessId() {
#ifdef _WIN32
    return static_cast<unsigned>(_getpid());
#else
    return static_cast<unsigned>(::getpid());
#endif
}

std::string StdFileSystem::TempFolder() {
#ifdef _WIN32
    // The wide environment: a user name outside the code page survives in it.
    const wchar_t* names[] = {L"TMP", L"TEMP", L"USERPROFILE"};
    for (const wchar_t* name : names) {
        const wchar_t* v = _wgetenv(name);
        if (v && *v) {
            std::string folder = Utf8OfWide(v);
#else
    const char* names[] = {"TMPDIR"};
    for (const char* name : names) {
        const char* v = std::getenv(name);
        if (v && *v) {
            std::string folder(v);
#endif
            while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
            return folder;
        }
    }
#ifdef _WIN32
    return ".";
#else
    return "/tmp";
#endif
}

std::string StdFileSystem::CreateTempFile(const std::string& extension) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = TempFolder();
    const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const std::string name =
            kPrefix + Hex(ProcessId()) + "-" + Hex(seed & 0xFFFFFu) + "-" + Hex(counter.fetch_add(1));
        const std::string path = folder + kSeparator + name + extension;
        error = CreateExclusive(path);
        if (error == 0) return path;
    }
    failure_ = FormatMessage(msg::CannotCreateTemp, folder) + ": " + FileFailureReason(error);
    return std::string();
}

bool StdFileSystem::CopyWholeFile(const std::string& from, const std::string& to) {
    std::FILE* in = OpenFile(from, false);
    if (!in) {
        failure_ = FormatMessage(msg::CannotOpenFile, from);
        return false;
    }
    ClearFileError();
    std::FILE* out = OpenFile(to, true);
    int error = out ? 0 : LastFileError();
    std::vector<char> buffer(61440);
    bool readFailed = false;
    while (out && error == 0) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0) {
            readFailed = std::ferror(in) != 0;
            break;
        }
        WriteFully(out, buffer.data(), n, error);
    }
    std::fclose(in);
    if (out) {
        ClearFileError();
        if (std::fclose(out) != 0 && error == 0) error = LastFileError();
    }
    if (readFailed) {
        failure_ = FormatMessage(msg::CannotOpenFile, from);
        return false;
    }
    if (error != 0) {
        failure_ = WriteFailure(to, error);
        return false;
    }
    return true;
}

std::string StdFileSystem::WriteFailure(const std::string& path, int error) {
    return FormatMessage(msg::CannotWriteTemp, FolderOf(path)) + ": " + WriteFailureReason(path, error);
}

std::string StdFileSystem::WriteFailureReason(const std::string&, int error) { return FileFailureReason(error); }

bool StdFileSystem::RemoveFile(const std::string& path) {
#ifdef _WIN32
    return _wremove(WideOf(path).c_str()) == 0;
#else
    return std::remove(path.c_str()) == 0;
#endif
}

bool StdFileSystem::IsOwnName(const std::string& name, unsigned& processId) {
    // kPrefix, then the process, the seed and the counter in hexadecimal, then the
    // extension: a dot and no further separator.
    if (name.compare(0, 6, kPrefix) != 0) return false;
    size_t at = 6;
    unsigned seed = 0, count = 0;
    if (!HexAt(name, at, 8, processId) || at >= name.size() || name[at++] != '-') return false;
    if (!HexAt(name, at, 5, seed) || at >= name.size() || name[at++] != '-') return false;
    if (!HexAt(name, at, 8, count) || at >= name.size() || name[at] != '.') return false;
    return name.find_first_of("\\/-", at) == std::string::npos && name.size() - at <= 16;
}

int StdFileSystem::RemoveStaleFiles(const std::string& folder, const MakerRuns& runs) {
    int removed = 0;
    for (const std::string& name : FilesIn(folder)) {
        unsigned maker = 0;
        if (!IsOwnName(name, maker)) continue;
        const std::string path = folder + kSeparator + name;
        if (runs(maker, path)) continue;
        StdFileSystem files;
        if (files.RemoveFile(path)) ++removed;
    }
    return removed;
}

std::unique_ptr<TStream> StdFileSystem::OpenShared(const std::string& path) {
    try {
        return std::make_unique<TFileStream>(path, TFileStream::Mode::Read);
    } catch (const EFOpenError&) {
        return nullptr;
    }
}

}  // namespace saver
