#pragma once
// What the fuzz targets share: the one kind of failure that an input may cause (an
// error object of the system with a message), the findings that end the run, and
// private folders for the files a target writes.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "base/errors.h"
#include "runtime/std_files.h"

namespace saver::fuzz {

// Ends the run: libFuzzer keeps the input that got here.
[[noreturn]] inline void Finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// Whether an error is one of the system's own error objects with a message; the
// text of a finding otherwise.
inline std::string ProblemWith(const std::exception_ptr& error) {
    if (!error) return "an error message without an error object";
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return *e.what() ? std::string() : "an error object without a message";
    } catch (const std::exception& e) {
        return std::string("a foreign error: ") + e.what();
    } catch (...) {
        return "a foreign error that is no exception object";
    }
}

// Runs work; true when it ran through, false when it raised one of the system's
// error objects with a message. Anything else is a finding.
template <class Work>
bool Guarded(Work&& work) {
    try {
        work();
        return true;
    } catch (...) {
        const std::string problem = ProblemWith(std::current_exception());
        if (!problem.empty()) Finding(problem);
        return false;
    }
}

// A new empty folder below the user's temporary folder.
inline std::string NewFolder(const char* name) {
    std::string pattern = StdFileSystem::TempFolder() + "/" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) Finding("cannot make a folder from " + pattern);
    return pattern;
}

// Files in a folder, one name a line; empty when there are none.
inline std::string Listing(const std::string& folder) {
    std::string names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names += name + "\n";
        }
        closedir(dir);
    }
    return names;
}

// The threads of this process.
inline int ThreadCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

}  // namespace saver::fuzz
