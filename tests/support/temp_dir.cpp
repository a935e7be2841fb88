#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/unicode.h"
#include "runtime/std_files.h"

namespace fs = std::filesystem;

namespace saver::test {

TempDir::TempDir() {
    StdFileSystem files;
    const std::string marker = files.CreateTempFile(".dir");
    files.RemoveFile(marker);
    path_ = marker;
    fs::create_directories(fs::u8path(path_));
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(fs::u8path(path_), ec);
}

std::string TempDir::File(const std::string& name) const { return (fs::u8path(path_) / fs::u8path(name)).u8string(); }

std::string TempDir::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder), ec))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + "\n";
    return out;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
#ifdef _WIN32
    // The wide environment, which the file system reads: UTF-8 values survive it.
    if (const wchar_t* v = _wgetenv(WideOf(name_).c_str())) {
        had_ = true;
        old_ = Utf8OfWide(v);
    }
    _wputenv_s(WideOf(name_).c_str(), WideOf(value).c_str());
#else
    if (const char* v = std::getenv(name)) {
        had_ = true;
        old_ = v;
    }
    setenv(name, value.c_str(), 1);
#endif
}

ScopedEnv::~ScopedEnv() {
#ifdef _WIN32
    _wputenv_s(WideOf(name_).c_str(), WideOf(had_ ? old_ : std::string()).c_str());
#else
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
#endif
}

}  // namespace saver::test
