// mksaver's unpacker on arbitrary packages: it either gives a manifest and files from
// which mksaver's reading, preparing and layout make the very same saver file, or it
// refuses with one of the system's error messages and leaves its folder empty.
//
// The input is the package as the package target's layout 2 has it: the index text up
// to its first zero byte, then the file from the blob offset on. The engine is "MZ".
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/streams.h"
#include "fuzz_support.h"
#include "package/package.h"
#include "package/package_writer.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "packaging/prepare.h"
#include "packaging/unpack.h"

using namespace saver;

namespace {

std::string saverFile;
std::string folder;

std::vector<uint8_t> SaverFile(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(static_cast<size_t>(layout::kIndexOffset), 0);
    file[0] = 'M';
    file[1] = 'Z';
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t indexLength = zero ? static_cast<size_t>(zero - data) : size;
    file.insert(file.end(), data, data + std::min(indexLength, layout::kMaxIndexText));
    file.resize(static_cast<size_t>(layout::kBlobOffset), 0);
    if (zero) file.insert(file.end(), zero + 1, data + size);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string root = fuzz::NewFolder("unpack");
    saverFile = root + "/input.scr";
    folder = root + "/files";
    std::filesystem::create_directory(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file = SaverFile(data, size);
    WriteWholeFile(saverFile, file);
    packaging::Unpacked unpacked;
    if (!fuzz::Guarded([&] { unpacked = packaging::Unpack(saverFile, folder); })) {
        if (!fuzz::Listing(folder).empty()) fuzz::Finding("a refused saver left files: " + fuzz::Listing(folder));
        return 0;
    }
    packaging::SaverDescription saver = packaging::ParseManifest(unpacked.manifest.dump(), folder);
    packaging::Prepare(saver, {}, 1);
    PackageWriter writer(std::vector<uint8_t>{'M', 'Z'});
    packaging::LayOut(std::move(saver), writer);
    if (writer.Build() != file) fuzz::Finding("the saver made again from what Unpack gave differs");
    for (const packaging::UnpackedFile& made : unpacked.files) std::filesystem::remove(folder + "/" + made.file);
    if (!fuzz::Listing(folder).empty()) fuzz::Finding("files beside those Unpack named: " + fuzz::Listing(folder));
    return 0;
}
