#include "package/package.h"

#include <vector>

#include "base/errors.h"
#include "package/package_keys.h"

namespace saver {

std::string SaverNameOf(const std::string& path) {
    // Backwards from the second-last character to the first separator; "/" counts too
    // so that the native tools can pass their own paths.
    size_t start = 0;
    for (size_t i = path.size() >= 2 ? path.size() - 1 : 0; i > 0; --i) {
        if (path[i - 1] == '\\' || path[i - 1] == '/') {
            start = i;
            break;
        }
    }
    const size_t rest = path.size() - start;
    return rest > 4 ? path.substr(start, rest - 4) : std::string();
}

void ReadPackageLists(TStream& image, TStringList& index, TStringList& settings) {
    // The index text ends at its first zero byte; the blobs behind it are not read.
    std::string indexText;
    std::vector<char> chunk(16384);
    image.SetPosition(layout::kIndexOffset);
    for (;;) {
        const size_t n = image.Read(chunk.data(), chunk.size());
        size_t used = 0;
        while (used < n && chunk[used] != '\0') ++used;
        indexText.append(chunk.data(), used);
        if (used < n || n < chunk.size()) break;
    }
    index.AddText(indexText);

    const int dataPointer = IntegerOf(index, keys::DataPointer.Name());
    const int64_t size = image.Size();
    if (dataPointer >= 0 && dataPointer < size) {
        std::vector<char> text(static_cast<size_t>(size - dataPointer));
        image.SetPosition(dataPointer);
        image.ReadBuffer(text.data(), text.size());
        settings.AddText(text.data(), text.size());
    }
}

void PackageReader::Open(const std::string& executablePath) {
    PackageIndex.Clear();
    PackageSettings.Clear();
    SaverName = SaverNameOf(executablePath);

    PackageStream = files_.OpenShared(executablePath);
    if (PackageStream) {
        ReadPackageLists(*PackageStream, PackageIndex, PackageSettings);
        return;
    }
    copyPath_ = files_.CreateTempFile(".scr");
    if (copyPath_.empty()) throw EFCreateError(files_.LastFailure());
    // The failure names the saver file, or the temporary folder and why it failed;
    // the copy is not opened then, as it would only name itself.
    if (!files_.CopyWholeFile(executablePath, copyPath_)) {
        files_.RemoveFile(copyPath_);
        copyPath_.clear();
        throw EFOpenError(files_.LastFailure());
    }
    PackageStream = std::make_unique<TFileStream>(copyPath_, TFileStream::Mode::ReadPrivate);
    ReadPackageLists(*PackageStream, PackageIndex, PackageSettings);
}

void PackageReader::OpenInPlace(const std::string& path) {
    PackageIndex.Clear();
    PackageSettings.Clear();
    SaverName = SaverNameOf(path);
    PackageStream = std::make_unique<TFileStream>(path, TFileStream::Mode::Read);
    ReadPackageLists(*PackageStream, PackageIndex, PackageSettings);
}

void PackageReader::CopyBlob(int64_t offset, int64_t length, TStream& destination) {
    if (length <= 0) return;
    if (!PackageStream || offset < 0) throw EReadError(msg::StreamRead);
    PackageStream->SetPosition(offset);
    destination.SetPosition(destination.Size());
    destination.CopyFrom(*PackageStream, length);
}

void PackageReader::CopyBlob(const std::string& offsetKey, const std::string& lengthKey, TStream& destination) {
    const int offset = IntegerOf(PackageIndex, offsetKey);
    const int length = IntegerOf(PackageIndex, lengthKey);
    CopyBlob(offset, length, destination);
}

void PackageReader::Close() {
    PackageStream.reset();
    if (!copyPath_.empty()) {
        files_.RemoveFile(copyPath_);  // already gone where the platform removes it on close
        copyPath_.clear();
    }
}

}  // namespace saver
