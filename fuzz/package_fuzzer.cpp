// The package reader and its lookups on arbitrary saver files.
//
// The first byte chooses how the rest becomes the file, so that short inputs reach
// every part of the layout:
//   0      the file is the rest as it is (mostly shorter than the engine's room);
//   1      620000 bytes of engine image, then the rest;
//   2, 3   the engine image, the rest up to its first zero byte as the index text,
//          padding to the blob offset, then what follows that zero byte (blobs and
//          settings).
// Every key of both lists is looked up with every lookup, and every index entry that
// names a blob is copied out. A copy either delivers exactly its length or fails with
// the stream's read error; Close leaves no file behind.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "fuzz_support.h"
#include "runtime/std_files.h"
#include "package/package.h"
#include "package/package_keys.h"

using namespace saver;

namespace {

std::string inputFile;
std::string tempFolder;

std::vector<uint8_t> SaverFile(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file;
    if (size == 0) return file;
    const int mode = data[0] % 4;
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    if (mode == 0) return std::vector<uint8_t>(rest, rest + n);
    file.assign(static_cast<size_t>(layout::kIndexOffset), 0);
    if (mode == 1) {
        file.insert(file.end(), rest, rest + n);
        return file;
    }
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(rest, 0, n));
    const size_t indexLength = zero ? static_cast<size_t>(zero - rest) : n;
    file.insert(file.end(), rest, rest + indexLength);
    if (!zero) return file;
    file.resize(std::max(file.size() + 1, static_cast<size_t>(layout::kBlobOffset)), 0);
    file.insert(file.end(), zero + 1, rest + n);
    return file;
}

std::string KeyOf(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

// The size key that goes with an offset key of the index, or "" for none.
std::string SizeKeyOf(const std::string& key) {
    std::vector<std::string> numbers;
    const keys::Key* row = keys::FindBlob(key, numbers);
    return row ? keys::FillPattern(row->lengthPattern, numbers) : std::string();
}

void LookUpEveryKey(const PackageReader& reader, const TStringList& list) {
    for (const std::string& line : list.Lines()) {
        if (line.find('=') == std::string::npos) continue;
        const std::string key = KeyOf(line);
        Value(list, key);
        fuzz::Guarded([&] { IntegerOf(list, key); });
        reader.IsTrue(key);
        reader.IsNotFalse(key);
    }
}

void CopyEveryBlob(PackageReader& reader) {
    const int64_t fileSize = reader.PackageStream ? reader.PackageStream->Size() : 0;
    for (const std::string& line : reader.PackageIndex.Lines()) {
        const std::string key = KeyOf(line);
        const std::string sizeKey = SizeKeyOf(key);
        if (sizeKey.empty()) continue;
        int offset = 0, length = 0;
        if (!fuzz::Guarded([&] {
                offset = IntegerOf(reader.PackageIndex, key);
                length = IntegerOf(reader.PackageIndex, sizeKey);
            }))
            continue;
        TMemoryStream blob;
        blob.Write("x", 1);  // copies go behind what the destination holds
        const bool copied = fuzz::Guarded([&] { reader.CopyBlob(offset, length, blob); });
        const int64_t expected = 1 + (length > 0 ? int64_t{length} : 0);
        if (copied && blob.Size() != expected) fuzz::Finding("a blob copy of the wrong length");
        if (!copied && blob.Size() >= expected) fuzz::Finding("a failed blob copy that delivered everything");
        const bool inside = length <= 0 || (offset >= 0 && int64_t{offset} + length <= fileSize);
        if (copied != inside)
            fuzz::Finding("a blob copy that " + std::string(copied ? "ran past" : "stopped inside") + " the file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    inputFile = fuzz::NewFolder("package-input") + "/Fuzz.scr";
    tempFolder = fuzz::NewFolder("package-temp");
    setenv("TMPDIR", tempFolder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteWholeFile(inputFile, SaverFile(data, size));
    StdFileSystem files;
    {
        PackageReader reader(files);
        fuzz::Guarded([&] { reader.Open(inputFile); });
        if (reader.SaverName != "Fuzz") fuzz::Finding("saver name " + reader.SaverName);
        LookUpEveryKey(reader, reader.PackageIndex);
        LookUpEveryKey(reader, reader.PackageSettings);
        CopyEveryBlob(reader);
        reader.Close();
        if (!fuzz::Listing(tempFolder).empty()) fuzz::Finding("files left: " + fuzz::Listing(tempFolder));
    }
    return 0;
}
