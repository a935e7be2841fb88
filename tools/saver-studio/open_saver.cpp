// A saver file opened for editing: taken apart by mksaver's own unpacker into the
// studio's files, its manifest the document. A manifest is opened as the saver that
// mksaver makes of it.
#include <cstdio>
#include <filesystem>

#include "base/streams.h"
#include "packaging/manifest.h"
#include "packaging/prepare.h"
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

void Studio::OpenManifest(const std::string& path) {
    packaging::SaverDescription saver = packaging::ReadManifest(path);
    packaging::Prepare(saver);
    const std::string made = (fs::u8path(work_) / "opened.scr").u8string();
    WriteWholeFile(made, LaidOut(std::move(saver)));
    try {
        OpenSaver(made);
    } catch (...) {
        fs::remove(fs::u8path(made));
        throw;
    }
    fs::remove(fs::u8path(made));
}

}  // namespace saver::studio
