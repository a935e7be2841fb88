/*
 * Gives a run its temporary files and keeps copies of its sounds, so that they can still be
 * fetched after the run has removed its own. RemoveFile hands a sound to Keep before deleting it,
 * and Keep copies it into the shared folder under a name made from its bytes. IsSoundName accepts
 * the names of that form, and RangeOf turns a Range header into a half-open span of bytes.
 */
#include "preview_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/errors.h"
#include "base/streams.h"

namespace saver::studio {

namespace fs = std::filesystem;

namespace {

// Lower case with the dot, as compared after Lower. Keep, RemoveFile and IsSoundName all go by
// this list.
const char* const kSoundExtensions[] = {".wav", ".mid", ".midi", ".rmi"};

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool IsSoundExtension(const std::string& extension) {
    for (const char* known : kSoundExtensions)
        if (extension == known) return true;
    return false;
}

}  // namespace

PreviewFiles::PreviewFiles(std::string temp, std::string sounds) : temp_(std::move(temp)), sounds_(std::move(sounds)) {
    std::error_code ec;
    fs::create_directories(fs::u8path(temp_), ec);
    if (!sounds_.empty()) fs::create_directories(fs::u8path(sounds_), ec);
}

std::string PreviewFiles::CreateTempFile(const std::string& extension) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = temp_ + "/run-" + std::to_string(next_++) + extension;
        // O_EXCL refuses a name that exists, so a file left in the folder is passed over by
        // counting on. Any other error ends the loop, and the base class makes the file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) break;
    }
    return StdFileSystem::CreateTempFile(extension);
}

bool PreviewFiles::RemoveFile(const std::string& path) {
    // The slash belongs to the comparison: with temp_ "/w/run", "/w/run/a.wav" matches and
    // "/w/running/a.wav" does not.
    if (!sounds_.empty() && path.compare(0, temp_.size() + 1, temp_ + "/") == 0 &&
        IsSoundExtension(Lower(fs::u8path(path).extension().u8string())))
        Keep(path);
    return StdFileSystem::RemoveFile(path);
}

std::string PreviewFiles::Keep(const std::string& path) {
    // A path once kept is answered without reading it, even after its file is gone, so a path must
    // not come back with other bytes.
    const auto known = kept_.find(path);
    if (known != kept_.end()) return known->second;
    const std::string extension = Lower(fs::u8path(path).extension().u8string());
    if (sounds_.empty() || !IsSoundExtension(extension)) return "";
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const Exception&) {
        return "";
    }
    // Named by the bytes, so that a track played again, or by another preview, is one file.
    uint64_t hash = 14695981039346656037ull;
    // 64-bit FNV-1a; the product is meant to wrap.
    for (const uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    char name[40];
    // Padded to 16 digits, so the dot stands at index 22, where IsSoundName looks for it.
    std::snprintf(name, sizeof name, "sound-%016llx", static_cast<unsigned long long>(hash));
    const std::string file = name + extension;
    const fs::path target = fs::u8path(sounds_) / file;
    std::error_code ec;
    if (!fs::exists(target, ec)) {
        // Written aside and then renamed, so that the target's name never shows a half-written
        // file. IsSoundName refuses the ".part" ending.
        const fs::path part = fs::u8path(sounds_) / (file + ".part");
        try {
            WriteWholeFile(part.u8string(), bytes);
        } catch (const Exception&) {
            fs::remove(part, ec);
            return "";
        }
        fs::rename(part, target, ec);
        if (ec) return "";
    }
    kept_[path] = file;
    return file;
}

bool IsSoundName(const std::string& name) {
    // Six characters of prefix, 16 digits and the dot make 23. No slash fits the pattern, so a
    // name that passes is a plain file name.
    if (name.size() < 23 || name.compare(0, 6, "sound-") != 0 || name[22] != '.') return false;
    for (size_t i = 6; i < 22; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    return IsSoundExtension(name.substr(22));
}

ByteRange RangeOf(const std::string& header, size_t size) {
    ByteRange whole;
    whole.end = size;
    // Another unit, several ranges or a malformed one give the whole file instead of an error.
    if (header.compare(0, 6, "bytes=") != 0 || header.find(',') != std::string::npos) return whole;
    const std::string spec = header.substr(6);
    const size_t dash = spec.find('-');
    if (dash == std::string::npos) return whole;
    const std::string from = spec.substr(0, dash);
    const std::string to = spec.substr(dash + 1);
    auto number = [](const std::string& text, unsigned long long& value) {
        // At most 18 digits, so neither stoull nor the b + 1 below can overflow.
        if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::stoull(text);
        return true;
    };
    unsigned long long a = 0, b = 0;
    ByteRange part;
    part.partial = true;
    if (from.empty()) {
        // The last N bytes.
        if (!number(to, b) || b == 0) return whole;
        // Of 2000 bytes, "bytes=-500" gives 1500 to 2000; of 300 bytes it gives them all.
        part.first = size - std::min<unsigned long long>(b, size);
        part.end = size;
    } else {
        if (!number(from, a) || (!to.empty() && (!number(to, b) || b < a))) return whole;
        part.first = size_t(a);
        // The header's last byte is included, while end is not: "bytes=0-99" ends at 100, or at 50
        // in a file of 50 bytes.
        part.end = to.empty() ? size : size_t(std::min<unsigned long long>(b + 1, size));
    }
    // A start at or past the end, as "bytes=2000-" of 2000 bytes, or a well-formed range of an
    // empty file.
    if (part.first >= size) {
        part.fits = false;
        part.first = part.end = 0;
    }
    return part;
}

}  // namespace saver::studio
