#pragma once
// A private folder for one test, removed with everything in it at the end.
#include <memory>
#include <string>

#include "runtime/std_files.h"

namespace saver::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const;
    // Names of the files in the folder, sorted.
    static std::string List(const std::string& folder);

private:
    std::string path_;
};

// Sets an environment variable for the scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// The user's temporary folder for a test: a private one, named by TMP and TMPDIR for
// the scope (the package reader's private copy and the extracted media go there).
class UserTempDir {
public:
    const std::string& Path() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }

private:
    TempDir folder_;
    ScopedEnv tmp_{"TMP", folder_.Path()};
    ScopedEnv tmpdir_{"TMPDIR", folder_.Path()};
};

// Files where nothing can be opened shared (as a saver file that another program
// holds open for writing): readers fall back to a private copy.
class CopyOnlyFileSystem : public StdFileSystem {
public:
    std::unique_ptr<TStream> OpenShared(const std::string&) override { return nullptr; }
};

}  // namespace saver::test
