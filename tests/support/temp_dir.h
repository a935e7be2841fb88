#pragma once
// A private folder for one test, removed with everything in it at the end.
#include <string>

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

}  // namespace saver::test
