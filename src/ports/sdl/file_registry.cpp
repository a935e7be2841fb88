/*
 * Keeps a registry in memory and mirrors it to a text file. The constructor reads the file with a
 * size cap and parses it into the base class; later writes and newly made keys change the memory
 * first and then save the whole text. A save goes to a temporary file that is renamed over the
 * target, so a failed write leaves the old file as it was. Text and Parse have to agree on the
 * quoting and number forms, since one reads what the other wrote.
 */
#include "ports/sdl/file_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "base/errors.h"

namespace saver {

namespace fs = std::filesystem;

namespace {

std::string Cause(int error) { return std::strerror(error); }

// Strings are quoted; a quote or backslash inside is escaped with a backslash, and
// line ends are written as \n and \r, so that every value stays on its line.
void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            out += c == '\n' ? "\\n" : "\\r";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// Undoes AppendQuoted and returns false when the surrounding quotes are missing.
bool Unquoted(std::string_view text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        // A backslash right before the closing quote has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 2 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        // Any escaped character but n and r stands for itself, which covers the quote and the
        // backslash.
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return true;
}

// "dword:" and exactly eight hexadecimal digits.
bool Dword(std::string_view text, uint32_t& out) {
    constexpr std::string_view kPrefix = "dword:";
    // The exact length also guarantees that the digits fit into 32 bits.
    if (text.size() != kPrefix.size() + 8 || text.substr(0, kPrefix.size()) != kPrefix) return false;
    out = 0;
    for (const char c : text.substr(kPrefix.size())) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return false;
        // Each digit shifts the earlier ones up by four bits: "1f" at the end gives 1, then 1 * 16
        // + 15 = 31.
        out = out << 4 | uint32_t(digit);
    }
    return true;
}

// The file's bytes: only a plain file is read, and only up to the cap, so that a FIFO,
// a device or an endless stream named as the registry never holds the player.
bool ReadRegistryFile(const std::string& path, std::string& text) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could
    // turn it down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file or folder means an empty registry; other errors are raised.
        if (errno == ENOENT || errno == ENOTDIR) return false;
        throw Exception("cannot read the registry " + path + " (" + Cause(errno) + ")");
    }
    // Closes the descriptor on each way out, the exceptions below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Exception("cannot read the registry " + path + " (" + Cause(errno) + ")");
    if (!S_ISREG(st.st_mode)) throw Exception("the registry " + path + " is not a plain file");
    // Also for a user that the permissions do not stop (root).
    if (!(st.st_mode & S_IRUSR)) throw Exception("the registry " + path + " is not readable");
    if (st.st_size > off_t(FileRegistry::kMaxBytes)) throw Exception("the registry " + path + " is larger than 1 MB");
    // One byte more than allowed, so that a file that grew after fstat is noticed instead of being
    // cut off silently.
    text.resize(FileRegistry::kMaxBytes + 1);
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Exception("cannot read the registry " + path + " (" + Cause(errno) + ")");
        if (n == 0) break;
        got += size_t(n);
    }
    if (got > FileRegistry::kMaxBytes) throw Exception("the registry " + path + " is larger than 1 MB");
    text.resize(got);
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as failure too, as the loop might otherwise never end.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

FileRegistry::FileRegistry(std::string path) : path_(std::move(path)) {
    std::string text;
    // Parse fills the registry through AddKey, SetInteger and SetString, not the Write calls, so
    // loading does not trigger a save.
    if (ReadRegistryFile(path_, text)) Parse(text, *this);
}

void FileRegistry::Parse(const std::string& all, MemoryRegistry& into) {
    const std::string_view text(all);
    std::string key;
    bool inKey = false;
    std::string string;
    for (size_t start = 0; start < text.size();) {
        // The last line may lack its line end: find then gives npos, min turns that into the
        // text's size, and the loop ends after this line.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            key.assign(line.substr(1, line.size() - 2));
            inKey = true;
            into.AddKey(key);
            continue;
        }
        const size_t eq = line.find('=');
        // Skips lines before the first key, lines without "=" and those with an empty name.
        if (!inKey || eq == std::string_view::npos || eq == 0) continue;
        const std::string name(line.substr(0, eq));
        const std::string_view value = line.substr(eq + 1);
        uint32_t number = 0;
        // A value in neither form is dropped without an error, and reading goes on.
        if (Dword(value, number)) {
            into.SetInteger(key, name, number);
        } else if (Unquoted(value, string)) {
            into.SetString(key, name, string);
        }
    }
}

std::string FileRegistry::Text(const MemoryRegistry& registry) {
    std::string out;
    for (const std::string& key : registry.KeyPaths()) {
        const std::vector<Value>& values = *registry.ValuesOf(key);
        // The root key is left out while it has no values; other empty keys are written.
        if (key.empty() && values.empty()) continue;
        out += '[';
        out += key;
        out += "]\n";
        for (const Value& v : values) {
            out += v.name;
            out += '=';
            if (v.isInteger) {
                // Eight digits and the terminating zero: 255 becomes "000000ff", the length Dword
                // insists on.
                char hex[9];
                std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(v.integer));
                out += "dword:";
                out += hex;
            } else {
                AppendQuoted(out, v.text);
            }
            out += '\n';
        }
    }
    return out;
}

std::string FileRegistry::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A relative path is ignored, as the XDG rules ask, and HOME is used instead.
    if (config && *config == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : ".") + "/.config";
    }
    return folder + "/saver-play/registry";
}

bool FileRegistry::Save() {
    saveError_.clear();
    // A nonzero error supplies the text in place of why; returning false lets callers leave in one
    // statement.
    auto fail = [&](const std::string& why, int error) {
        saveError_ = "cannot write the registry " + path_ + " (" + (error ? Cause(error) : why) + ")";
        return false;
    };
    std::error_code ec;
    fs::path target(path_);
    // The outcome is not checked here: if the folder is still missing, mkstemp fails and reports
    // it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // A link is followed, so that it stays a link to the file it names.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    // A new file is for its owner alone; an existing one passes its permissions on to its
    // replacement.
    mode_t mode = 0600;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return fail("not a plain file", 0);
        // Replacing a read-only registry would make it writable behind the user's back.
        if (!(st.st_mode & S_IWUSR)) return fail("read-only", 0);
        mode = st.st_mode & 07777;
    }
    // Beside the target, because rename works only within one file system.
    std::string temp = target.string() + ".XXXXXX";
    // Replaces the X's in temp with the name actually made, which rename and unlink use below.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("", errno);
    const std::string text = Text(*this);
    int error = 0;
    // Flushed to disk before the rename, so that the name does not come to point at content not
    // yet stored. A zero errno, possible after an empty write, becomes EIO so that the failure
    // still counts.
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) error = errno ? errno : EIO;
    // The first error is the one kept, and the rename happens only without any.
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());  // its own outcome does not matter: the rename's error is the one told
        return fail("", error);
    }
    return true;
}

void FileRegistry::SaveOrRaise(const std::string& name) {
    // The message carries the value's name; the cause and the file are in SaveError.
    if (!Save()) throw ERegistryException(FormatMessage(msg::RegSetDataFailed, name));
}

bool FileRegistry::OpenKey(const std::string& path, bool create) {
    // Has to be asked before the base class opens the key, which may create it.
    const bool existed = create && KeyExists(path);
    const bool open = MemoryRegistry::OpenKey(path, create);
    // A key made now is kept: its existence alone means the user has chosen. A failure
    // stays in SaveError and comes back at the next write.
    if (open && create && !existed) Save();
    return open;
}

void FileRegistry::WriteInteger(const std::string& name, int value) {
    // Memory changes first because Save writes out the whole registry. When saving fails, the new
    // value stays in memory and goes out with the next save that succeeds.
    MemoryRegistry::WriteInteger(name, value);
    SaveOrRaise(name);
}

void FileRegistry::WriteString(const std::string& name, const std::string& value) {
    MemoryRegistry::WriteString(name, value);
    SaveOrRaise(name);
}

}  // namespace saver
