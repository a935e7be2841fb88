// A saver file opened for editing: taken apart by mksaver's own unpacker into the
// studio's files, its manifest the document.
#include <cstdio>
#include <filesystem>

#include "packaging/unpack.h"
#include "studio.h"

namespace saver::studio {

namespace fs = std::filesystem;

void Studio::OpenSaver(const std::string& path) {
    int number = nextNumber_;
    const packaging::Unpacked unpacked = packaging::Unpack(path, work_, [&](const std::string& extension) {
        char name[32];
        std::snprintf(name, sizeof name, "files/%04d.%s", number++, extension.c_str());
        return std::string(name);
    });
    nextNumber_ = number;
    for (const packaging::UnpackedFile& file : unpacked.files) {
        FileKind kind = FileKind::Picture;
        ParseKind(file.kind, kind);
        std::string warning;
        for (const std::string& w : unpacked.warnings)
            if (w.rfind("'" + file.name + "' (", 0) == 0) warning += (warning.empty() ? "" : "; ") + w;
        // A saver's picture is what the engine shows: it is its own view, without a fit.
        if (kind == FileKind::Picture) fs::copy_file(fs::u8path(Path(file.file)), fs::u8path(ViewPath(file.file)));
        files_[file.file] = StudioFile{file.name, kind, size_t(file.bytes), "", warning};
        allBytes_ += size_t(file.bytes);
    }
    manifest_ = unpacked.manifest;
    ++version_;
}

}  // namespace saver::studio
