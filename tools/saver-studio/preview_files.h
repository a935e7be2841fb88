#pragma once
// The files of a preview's run, in the preview's own folder under the studio's work
// folder.
#include <map>
#include <string>

#include "runtime/std_files.h"

namespace saver::studio {

// The run's files in the preview's own folder: the tracks that the run extracts
// stay there (named by their bytes, once however often they play) for the page's
// <audio>, which fetches them by name.
class PreviewFiles final : public StdFileSystem {
public:
    // temp for the run's own files; sounds for the tracks kept, or "" to keep none.
    PreviewFiles(std::string temp, std::string sounds);
    std::string CreateTempFile(const std::string& extension) override;
    bool RemoveFile(const std::string& path) override;
    // The name in the sounds folder of the track extracted at path ("" when none).
    std::string Keep(const std::string& path);

private:
    std::string temp_;
    std::string sounds_;
    unsigned next_ = 0;
    std::map<std::string, std::string> kept_;
};

// Whether name is one that PreviewFiles gives a track (the page may ask for no other).
bool IsSoundName(const std::string& name);

// The part of a file of size bytes that a Range header asks for ("bytes=A-B",
// "bytes=A-", "bytes=-N"): all of it for no header or one of another form; fits is
// false for a part that lies beyond the file.
struct ByteRange {
    size_t first = 0;
    size_t end = 0;  // one past the last byte
    bool partial = false;
    bool fits = true;
};
ByteRange RangeOf(const std::string& header, size_t size);

}  // namespace saver::studio
