#pragma once
// The saver package behind the engine image: its fixed layout and the reader that
// loads the index and settings blocks and copies blobs out.
#include <cstdint>
#include <memory>
#include <string>

#include "base/streams.h"
#include "base/string_list.h"
#include "platform/files.h"

namespace saver {

namespace layout {
constexpr int64_t kIndexOffset = 620000;  // the engine image ends at or before this
constexpr int64_t kBlobOffset = 630000;   // the index block's 10000 bytes end here
constexpr size_t kMaxIndexText = 9999;    // room for its terminating zero byte
constexpr const char* kSeparator = "*******************************************";
}  // namespace layout

// The saver file's name without its folder and its last four characters.
std::string SaverNameOf(const std::string& path);

// Appends the index block (from its fixed offset to its first zero byte or the end)
// to index, and the settings block (from "DataPointer" to the end) to settings.
// A missing or non-numeric "DataPointer" raises EConvertError with the index read.
void ReadPackageLists(TStream& image, TStringList& index, TStringList& settings);

class PackageReader {
public:
    explicit PackageReader(FileSystem& files) : files_(files) {}
    ~PackageReader() { Close(); }
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    // Opens the saver file itself, read-only and shared, or where that cannot be
    // done a private temporary copy of it, and loads both blocks. Raises on failure
    // and keeps what it made so far; Close still cleans up.
    void Open(const std::string& executablePath);
    // The same on the saver file itself, opened read-only and shared: the tools'
    // way, which reads what it is given and copies nothing.
    void OpenInPlace(const std::string& path);
    // Settings lookups: exactly "true"; anything but exactly "false".
    bool IsTrue(const std::string& key) const { return Value(PackageSettings, key) == "true"; }
    bool IsNotFalse(const std::string& key) const { return Value(PackageSettings, key) != "false"; }
    // Appends length bytes from offset to destination; a length of 0 copies nothing.
    // Raises EReadError when the blob runs past the end, keeping the bytes copied.
    void CopyBlob(int64_t offset, int64_t length, TStream& destination);
    // The same for the blob whose offset and length two index keys hold, read in
    // that order (the first that fails is the one reported).
    void CopyBlob(const std::string& offsetKey, const std::string& lengthKey, TStream& destination);
    // Releases the stream and deletes the private copy, if one was made.
    void Close();

    TStringList PackageIndex;
    TStringList PackageSettings;
    std::string SaverName;
    std::unique_ptr<TStream> PackageStream;
    // The private copy that is read; empty when the saver file itself is.
    const std::string& CopyPath() const { return copyPath_; }

private:
    FileSystem& files_;
    std::string copyPath_;
};

}  // namespace saver
