#pragma once
// A saver file taken apart for editing: the manifest that describes it and its blobs
// as files, such that mksaver's own reading, preparing and layout of that manifest
// give the same package bytes again. A saver that no manifest gives exactly is
// refused, naming what a manifest cannot hold.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"

namespace saver::packaging {

// A saver that cannot be opened for editing; the message starts with its path.
class EUnpackError : public Exception {
public:
    using Exception::Exception;
};

struct UnpackedFile {
    std::string file;  // the manifest's name of it, relative to the folder
    std::string name;  // what the saver calls it (BgFileName and the like): only ever shown
    std::string kind;  // "picture" (masks too), "track" or "video"
    int64_t bytes = 0;
    bool asItIs = false;  // a picture that mksaver would have changed, marked "prepare": false
};

struct Unpacked {
    nlohmann::json manifest;            // no "engine" and no "fit": the package alone
    std::vector<UnpackedFile> files;    // in packing order
    std::vector<std::string> warnings;  // what mksaver warns of, for media that plays
};

// Gives the relative path (folder and all, e.g. "files/0003.jpg") under which a blob
// of that extension ("jpg", "wav", "mid", "avi", "bin") is written. The name must be
// new: nothing is overwritten.
using FileNamer = std::function<std::string(const std::string& extension)>;

// Reads the saver at path and writes its blobs into folder under the names that
// name gives ("0001.jpg", "0002.jpg", ... when empty), then checks that the manifest
// laid out again gives the same package. A picture that mksaver would change (turn
// upright, convert) but the engine shows as it is gets "prepare": false on its item. Raises EUnpackError for a saver
// that is cut short, lies in its index, is larger than a saver can be, or holds what a manifest cannot express; the
// files it wrote are removed again then.
Unpacked Unpack(const std::string& path, const std::string& folder, const FileNamer& name = {});

// Whether the file at path begins as a saver does, with the engine's "MZ": what to
// open with Unpack (which says what else is wrong with it) rather than read as text.
bool LooksLikeSaver(const std::string& path);

}  // namespace saver::packaging
