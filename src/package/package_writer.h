#pragma once
// Writes saver files in the package layout: the engine image padded to the index
// block, the index text, the blobs back to back from the blob offset, and the
// settings block behind them. Lines are written exactly as given, so tests can also
// build odd packages (keys in any letter case, missing keys, stray lines).
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "package/package.h"
#include "package/package_keys.h"

namespace saver {

// A package that cannot be laid out; the message names the cause.
class EPackageWriteError : public Exception {
public:
    using Exception::Exception;
};

class PackageWriter {
public:
    PackageWriter() = default;
    explicit PackageWriter(std::vector<uint8_t> engine) : engine_(std::move(engine)) {}

    // Appends a blob behind the ones before it and the index lines
    // "offsetKey=<offset>" and "sizeKey=<length>"; an empty key writes no line.
    // Returns the blob's offset in the saver file.
    int64_t AddBlob(const std::string& offsetKey, const std::string& sizeKey, std::vector<uint8_t> bytes);
    int64_t AddBlob(const std::string& offsetKey, const std::string& sizeKey, const std::string& bytes);
    // An index line "key=value" that describes no blob of its own.
    void AddIndex(const std::string& key, const std::string& value);
    // Any index line as it is, with or without "=". A line break or a zero byte in a
    // line of either block is refused at once (EPackageWriteError).
    void AddIndexLine(const std::string& line);
    // The key of the last index line, "DataPointer" unless set; "" leaves the line out.
    void SetDataPointerKey(const std::string& key) { dataPointerKey_ = key; }

    // Settings lines "key=value"; Booleans as "true" or "false".
    void Set(const std::string& key, const std::string& value);
    void Set(const std::string& key, const char* value) { Set(key, std::string(value)); }
    void Set(const std::string& key, int value) { Set(key, std::to_string(value)); }
    void Set(const std::string& key, bool value) { Set(key, std::string(value ? "true" : "false")); }
    // The line of 43 asterisks that ends a group of settings.
    void Separator();
    // Any settings line as it is, with or without "=".
    void AddSettingsLine(const std::string& line);

    // Where the settings block starts: directly behind the last blob.
    int64_t DataPointer() const { return layout::kBlobOffset + blobBytes_; }
    // The two text blocks as they will be written, CR LF after every line.
    std::string IndexText() const;
    std::string SettingsText() const;

    // The whole saver file. Raises EPackageWriteError when the engine image or the
    // index text does not fit its room, or the offsets outgrow 32-bit integers.
    std::vector<uint8_t> Build() const;
    void Write(TStream& out) const;
    // Writes the saver file at path (created or replaced).
    void WriteFile(const std::string& path) const;

private:
    void CheckFits(const std::string& index) const;

    std::vector<uint8_t> engine_;
    std::vector<std::string> index_;
    std::vector<std::vector<uint8_t>> blobs_;
    int64_t blobBytes_ = 0;
    std::string dataPointerKey_ = keys::DataPointer.Name();
    std::vector<std::string> settings_;
};

}  // namespace saver
