/*
 * Collects index lines, blobs and settings lines in memory, then lays them out as one saver file.
 * Blob offsets are fixed as blobs are added, from the running byte total, so blobs must be written
 * in the order they were added. The text blocks are built only on request, since the data pointer
 * line depends on the final total. Build and WriteFile both go through Write, which checks the
 * sizes before it puts out a byte.
 */
#include "package/package_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace saver {

namespace {

constexpr const char* kLineEnd = "\r\n";

// A line break inside a line would split it in two when read, and a zero byte would
// end the block early.
void CheckLine(const char* block, const std::string& line) {
    // The explicit length 3 keeps the zero byte in the set; without it the string would end before
    // it.
    const size_t bad = line.find_first_of(std::string("\r\n\0", 3));
    if (bad == std::string::npos) return;
    const size_t eq = line.find('=');
    // The name stops at the first "=" or the bad byte, whichever comes first. With no "=", eq is
    // npos, the largest value, so bad wins.
    const std::string name = line.substr(0, std::min(eq, bad));
    throw EPackageWriteError(std::string("The ") + block + " line '" + name + "' holds a line break or a zero byte");
}

void WriteZeros(TStream& out, int64_t count) {
    static const char zeros[4096] = {};
    // A count of 5000 goes out as 4096 and then 904 bytes; zero or a negative count writes
    // nothing.
    while (count > 0) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(count, sizeof zeros));
        out.WriteBuffer(zeros, n);
        count -= static_cast<int64_t>(n);
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + kLineEnd;
    return text;
}

}  // namespace

int64_t PackageWriter::AddBlob(const std::string& offsetKey, const std::string& sizeKey, std::vector<uint8_t> bytes) {
    // Taken before blobBytes_ grows, so it is the end of the blobs so far: after blobs of 10 and 5
    // bytes, the next starts at kBlobOffset + 15.
    const int64_t offset = DataPointer();
    const int64_t size = static_cast<int64_t>(bytes.size());
    if (!offsetKey.empty()) AddIndex(offsetKey, std::to_string(offset));
    if (!sizeKey.empty()) AddIndex(sizeKey, std::to_string(size));
    blobs_.push_back(std::move(bytes));
    blobBytes_ += size;
    return offset;
}

int64_t PackageWriter::AddBlob(const std::string& offsetKey, const std::string& sizeKey, const std::string& bytes) {
    return AddBlob(offsetKey, sizeKey, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void PackageWriter::AddIndex(const std::string& key, const std::string& value) { AddIndexLine(key + "=" + value); }

void PackageWriter::AddIndexLine(const std::string& line) {
    CheckLine("index", line);
    index_.push_back(line);
}

void PackageWriter::Set(const std::string& key, const std::string& value) { AddSettingsLine(key + "=" + value); }

void PackageWriter::Separator() { settings_.push_back(layout::kSeparator); }

void PackageWriter::AddSettingsLine(const std::string& line) {
    CheckLine("settings", line);
    settings_.push_back(line);
}

std::string PackageWriter::IndexText() const {
    std::string text = Joined(index_);
    if (!dataPointerKey_.empty()) text += dataPointerKey_ + "=" + std::to_string(DataPointer()) + kLineEnd;
    return text;
}

std::string PackageWriter::SettingsText() const { return Joined(settings_); }

// An engine image ending exactly at kIndexOffset passes. A longer one would get no padding and
// push all later blocks off their offsets. Checking DataPointer covers every blob, as none starts
// beyond it.
void PackageWriter::CheckFits(const std::string& index) const {
    const int64_t engineBytes = static_cast<int64_t>(engine_.size());
    if (engineBytes > layout::kIndexOffset)
        throw EPackageWriteError("The engine image is " + std::to_string(engineBytes) +
                                 " bytes; it must end at or before offset " + std::to_string(layout::kIndexOffset));
    if (index.size() > layout::kMaxIndexText)
        throw EPackageWriteError("The index text is " + std::to_string(index.size()) + " bytes; at most " +
                                 std::to_string(layout::kMaxIndexText) + " fit in the index block");
    // Every offset is read back as a 32-bit signed integer.
    if (DataPointer() > std::numeric_limits<int32_t>::max())
        throw EPackageWriteError("The blobs end at offset " + std::to_string(DataPointer()) +
                                 "; offsets must stay below 2147483648");
}

void PackageWriter::Write(TStream& out) const {
    const std::string index = IndexText();
    CheckFits(index);
    out.WriteBuffer(engine_.data(), engine_.size());
    WriteZeros(out, layout::kIndexOffset - static_cast<int64_t>(engine_.size()));
    out.WriteBuffer(index.data(), index.size());
    // Pads up to kBlobOffset, the base that AddBlob counted its offsets from.
    WriteZeros(out, layout::kBlobOffset - layout::kIndexOffset - static_cast<int64_t>(index.size()));
    for (const auto& blob : blobs_) out.WriteBuffer(blob.data(), blob.size());
    const std::string settings = SettingsText();
    out.WriteBuffer(settings.data(), settings.size());
}

std::vector<uint8_t> PackageWriter::Build() const {
    TMemoryStream out;
    Write(out);
    return std::move(out.Bytes());
}

void PackageWriter::WriteFile(const std::string& path) const {
    CheckFits(IndexText());  // refuse before the file is touched
    TFileStream out(path, TFileStream::Mode::Create);
    Write(out);
}

}  // namespace saver
