#pragma once
// What saver-inspect finds in an opened saver file: its blobs and its problems.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "package/package.h"
#include "package/package_keys.h"

namespace saver::check {

// One blob as the index describes it: an offset key and its size key.
struct BlobEntry {
    const keys::Key* row = nullptr;  // the pair it is
    std::string offsetKey;           // as written in the index
    std::string sizeKey;             // the key that belongs to it
    std::string offsetText, sizeText;
    bool picture = false;  // the engine decodes it as a JPEG picture
};

// The blob entries of the index, in index order; each offset key once (the first
// line counts, as for the reader).
std::vector<BlobEntry> BlobEntries(const TStringList& index);

// What the first bytes of a blob say it is ("JPEG picture", "WAV sound", ...).
std::string KindOf(const uint8_t* bytes, size_t size);

// Every problem of a package whose index the reader has read, one plain sentence
// each. fileSize is the saver file's size; openError the reader's error when reading
// the settings block failed ("" otherwise).
// Sound tracks and video that play, but not as their author may expect, go to
// warnings when it is given.
std::vector<std::string> Problems(PackageReader& reader, int64_t fileSize, const std::string& openError,
                                  std::vector<std::string>* warnings = nullptr);

}  // namespace saver::check
