#include "platform/std/std_files.h"

#include "base/errors.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace saver {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Creates path exclusively; false when it already exists or cannot be made.
bool CreateExclusive(const std::string& path) {
#ifdef _WIN32
    const int fd = _sopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYNO,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    _close(fd);
#else
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
#endif
    return true;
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

unsigned ProcessId() {
#ifdef _WIN32
    return static_cast<unsigned>(_getpid());
#else
    return static_cast<unsigned>(::getpid());
#endif
}

}  // namespace

std::string StdFileSystem::TempFolder() {
#ifdef _WIN32
    const char* names[] = {"TMP", "TEMP", "USERPROFILE"};
#else
    const char* names[] = {"TMPDIR"};
#endif
    for (const char* name : names) {
        const char* v = std::getenv(name);
        if (v && *v) {
            std::string folder(v);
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name =
            "saver-" + Hex(ProcessId()) + "-" + Hex(seed & 0xFFFFFu) + "-" + Hex(counter.fetch_add(1));
        const std::string path = folder + kSeparator + name + extension;
        if (CreateExclusive(path)) return path;
    }
    return std::string();
}

bool StdFileSystem::CopyWholeFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    std::vector<char> buffer(61440);
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n == 0) break;
        if (std::fwrite(buffer.data(), 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

bool StdFileSystem::RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

std::unique_ptr<TStream> StdFileSystem::OpenShared(const std::string& path) {
    try {
        return std::make_unique<TFileStream>(path, TFileStream::Mode::Read);
    } catch (const EFOpenError&) {
        return nullptr;
    }
}

}  // namespace saver
