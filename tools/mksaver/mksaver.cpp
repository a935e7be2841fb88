// mksaver MANIFEST OUT [--engine PATH]: writes a saver file, the engine with the
// package that the manifest describes behind it.
// mksaver --from PHOTOS_DIR [--music DIR] [--fit WxH] [--seconds N] [--startup FILE]
//         [--shuffle] [--transitions NAME,...] [--pan-zoom] [--print-manifest] [OUT] [--engine PATH]:
//         the same for a manifest made from a folder of photos.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/integer.h"
#include "base/streams.h"
#include "cli/tool_help.h"
#include "from_folder.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "packaging/prepare.h"
#include "package/package_writer.h"
#include "transitions/effect_routines.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHelp =
    "usage: mksaver MANIFEST OUT [--engine PATH]\n"
    "       mksaver --from PHOTOS_DIR [--music DIR] [--fit WxH] [--seconds N] [--startup FILE]\n"
    "               [--shuffle] [--transitions NAME,...] [--pan-zoom] [--print-manifest] [OUT] [--engine PATH]\n"
    "\n"
    "Writes a Windows screen-saver file OUT: the engine, followed by the package that the\n"
    "JSON file MANIFEST describes (see saver-manifest(5)), or by one made from a folder of\n"
    "photos. Every picture is made ready for the engine as it is packed.\n"
    "\n"
    "Options:\n"
    "  --from PHOTOS_DIR  Make the saver of every picture in PHOTOS_DIR (JPEG, PNG, WebP, TIFF,\n"
    "                     HEIC, SVG; at most 100, in name order), each held 8 seconds and\n"
    "                     brought in over the whole screen, black around it.\n"
    "                     Example: mksaver --from ~/Pictures/Holiday Holiday.scr\n"
    "  --music DIR        With --from, add every sound in DIR as the sound tracks: WAV and MIDI\n"
    "                     as they are, OGG, Opus, MP3, FLAC and M4A converted to WAV.\n"
    "                     Example: mksaver --from ~/Pictures/Holiday --music ~/Music/Calm Holiday.scr\n"
    "  --fit WxH          With --from, scale every picture larger than W x H down to fit inside\n"
    "                     it (\"WxH fill\": down to cover it, cut to it).\n"
    "                     Example: mksaver --from ~/Pictures/Holiday --fit 1920x1080 Holiday.scr\n"
    "  --seconds N        With --from, hold each picture N seconds (0 to 86400) instead of 8.\n"
    "                     Example: mksaver --from ~/Pictures/Holiday --seconds 20 Holiday.scr\n"
    "  --startup FILE     With --from, show the picture FILE first, 4 seconds, before the\n"
    "                     slide show (without it there is no start-up picture).\n"
    "                     Example: mksaver --from ~/Pictures/Holiday --startup title.jpg Holiday.scr\n"
    "  --shuffle          With --from, put the pictures in an order of chance, not name order.\n"
    "                     Example: mksaver --from ~/Pictures/Holiday --shuffle Holiday.scr\n"
    "  --transitions NAME,...\n"
    "                     With --from, bring the pictures in by these transitions by turns\n"
    "                     (names as in mksaver(1): Dissolve, PushLeft, EllipseOut, ...)\n"
    "                     instead of a round of ten.\n"
    "                     Example: mksaver --from ~/Pictures/Holiday --transitions Dissolve,WipeRight H.scr\n"
    "  --pan-zoom         With --from, zoom slowly into every picture while it is held, 10 per cent\n"
    "                     over the hold, drifting a way chosen afresh for each showing.\n"
    "                     Example: mksaver --from ~/Pictures/Holiday --pan-zoom Holiday.scr\n"
    "  --print-manifest   With --from, print the manifest made from the folder; without OUT,\n"
    "                     print it and stop.\n"
    "                     Example: mksaver --from ~/Pictures/Holiday --print-manifest > holiday.json\n"
    "  --engine PATH      Take the engine from PATH, instead of the manifest's \"engine\" or the\n"
    "                     saver.scr installed with mksaver.\n"
    "                     Example: mksaver holiday.json Holiday.scr --engine ~/saver.scr\n"
    "  -h, --help         Print this help and exit.\n"
    "                     Example: mksaver --help\n"
    "  --version          Print mksaver's version and exit.\n"
    "                     Example: mksaver --version\n"
    "\n"
    "Exit status: 0 when OUT is written, 1 when an input is refused (the message names it),\n"
    "2 for a wrong command line. See mksaver(1).\n";

int Usage() {
    std::fprintf(
        stderr,
        "usage: mksaver MANIFEST OUT [--engine PATH]\n"
        "       mksaver --from PHOTOS_DIR [--music DIR] [--fit WxH] [--seconds N] [--startup FILE]\n"
        "               [--shuffle] [--transitions NAME,...] [--pan-zoom] [--print-manifest] [OUT] [--engine PATH]\n");
    return 2;
}

// Without --engine or an engine in the manifest: the saver.scr beside this program
// (a build's bin folder), else the one installed with it.
std::string DefaultEngine(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::u8path(argv0);
    const fs::path beside = self.parent_path() / "saver.scr";
    const fs::path installed = (self.parent_path() / SAVER_ENGINE_FROM_BIN).lexically_normal();
    const bool useInstalled = !fs::is_regular_file(beside, ec) && fs::is_regular_file(installed, ec);
    return (useInstalled ? installed : beside).u8string();
}

// A bar on a terminal while the pictures are prepared; nothing in a pipe or a log.
void ShowProgress(size_t done, size_t total) {
    constexpr size_t kWidth = 40;
    const size_t filled = total ? done * kWidth / total : kWidth;
    std::fprintf(stderr, "\rpreparing pictures [%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
}

// The input that out names, if any: writing there would destroy it.
const std::string* InputAt(const std::string& out, const std::vector<std::string>& inputs) {
    std::error_code ec;
    if (!fs::exists(fs::u8path(out), ec)) return nullptr;
    for (const std::string& input : inputs)
        if (fs::equivalent(fs::u8path(out), fs::u8path(input), ec)) return &input;
    return nullptr;
}

// Writes through stream; raises naming out and the cause when a write fails.
void WriteThrough(const saver::PackageWriter& writer, saver::TFileStream& stream, const std::string& out) {
    try {
        writer.Write(stream);
    } catch (const saver::EWriteError&) {
    }
    if (!stream.Flush())
        throw saver::EWriteError("cannot write '" + out +
                                 "': " + (stream.Error() ? std::strerror(stream.Error()) : "a write failed"));
}

// Writes the saver so that a failure loses nothing: a saver already there is replaced
// only once the new one is whole (written beside it, then renamed over it; through a
// link, the file it leads to). A device or a pipe is written as it is.
void WriteSaver(const saver::PackageWriter& writer, const std::string& out) {
    std::error_code ec;
    fs::path target = fs::u8path(out);
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) throw saver::EWriteError("cannot write '" + out + "': it is a folder");
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        saver::TFileStream stream(out, saver::TFileStream::Mode::Create);
        WriteThrough(writer, stream, out);
        return;
    }
    struct stat before {};
    const bool existed = fs::exists(status) && ::stat(target.c_str(), &before) == 0;
    if (existed) target = fs::canonical(target, ec);
    std::string temp = (target.parent_path() / ("." + target.filename().u8string() + ".XXXXXX")).u8string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw saver::EWriteError("cannot write '" + out + "': " + std::strerror(errno));
    ::close(fd);
    try {
        {
            saver::TFileStream stream(temp, saver::TFileStream::Mode::Create);
            WriteThrough(writer, stream, out);
        }
        // mkstemp's file is private; the saver gets the mode of the one it replaces, or
        // the usual one.
        const mode_t mask = umask(0);
        umask(mask);
        if (::chmod(temp.c_str(), existed ? before.st_mode & 07777 : 0666 & ~mask) != 0 ||
            ::rename(temp.c_str(), target.c_str()) != 0)
            throw saver::EWriteError("cannot write '" + out + "': " + std::strerror(errno));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = saver::cli::AnswerHelpOrVersion(argc, argv, "mksaver", kHelp); status >= 0) return status;
    std::string manifest, out, engine;
    saver::packaging::FolderOptions folder;
    bool fromFolder = false, printManifest = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (++i == argc) return false;
            into = argv[i];
            return true;
        };
        std::string seconds;
        if (arg == "--engine") {
            if (!value(engine)) return Usage();
        } else if (arg == "--from") {
            if (!value(folder.photos)) return Usage();
            fromFolder = true;
        } else if (arg == "--music") {
            if (!value(folder.music)) return Usage();
        } else if (arg == "--fit") {
            saver::pictures::Fit fit;
            if (!value(folder.fit)) return Usage();
            if (!saver::pictures::ParseFit(folder.fit, fit)) {
                std::fprintf(stderr,
                             "mksaver: --fit '%s': expects WxH or \"WxH fill\", W and H from 1 to 16384, such as "
                             "1920x1080\n",
                             folder.fit.c_str());
                return 2;
            }
        } else if (arg == "--startup") {
            if (!value(folder.startup)) return Usage();
        } else if (arg == "--shuffle") {
            folder.shuffle = true;
        } else if (arg == "--pan-zoom") {
            folder.panZoom = true;
        } else if (arg == "--transitions") {
            std::string names, error;
            if (!value(names)) return Usage();
            if (!saver::packaging::ParseTransitions(names, folder.transitions, error)) {
                std::fprintf(stderr, "mksaver: --transitions: %s is no transition; the names are:", error.c_str());
                for (int type = saver::kFirstEffectType; type <= saver::kLastEffectType; ++type)
                    std::fprintf(stderr, "%s %s", type == saver::kFirstEffectType ? "" : ",",
                                 saver::FindEffect(type)->Name);
                std::fprintf(stderr, "\n");
                return 2;
            }
        } else if (arg == "--seconds") {
            if (!value(seconds) || !saver::TryStrToInt(seconds, folder.seconds) || folder.seconds < 0 ||
                folder.seconds > 86400)
                return Usage();
        } else if (arg == "--print-manifest") {
            printManifest = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (manifest.empty() && !fromFolder) {
            manifest = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            return Usage();
        }
    }
    const bool folderOnly = !folder.music.empty() || !folder.fit.empty() || folder.seconds != 8 ||
                            !folder.startup.empty() || folder.shuffle || !folder.transitions.empty() || folder.panZoom;
    if (fromFolder ? !manifest.empty() || (out.empty() && !printManifest)
                   : manifest.empty() || out.empty() || printManifest || folderOnly)
        return Usage();

    try {
        saver::packaging::SaverDescription saver;
        if (fromFolder) {
            const saver::packaging::FolderManifestText made = saver::packaging::FolderManifest(folder);
            // Beside a printed manifest the lines go to standard error, which leaves it whole.
            for (const std::string& line : made.skipped)
                std::fprintf(printManifest ? stderr : stdout, "mksaver: %s\n", line.c_str());
            if (printManifest) std::fputs(made.text.c_str(), stdout);
            if (out.empty()) return 0;
            saver = saver::packaging::ParseManifest(made.text, fs::current_path().u8string(),
                                                    saver::packaging::PictureBytes::WhenPrepared);
        } else {
            saver = saver::packaging::ReadManifest(manifest, saver::packaging::PictureBytes::WhenPrepared);
        }
        if (engine.empty()) engine = !saver.engine.empty() ? saver.engine : DefaultEngine(argv[0]);
        std::error_code ec;
        if (!fs::is_regular_file(fs::u8path(engine), ec)) {
            std::fprintf(stderr, "mksaver: missing engine file '%s'\n", engine.c_str());
            return 1;
        }
        std::vector<std::string> inputs = saver.inputs;
        inputs.push_back(engine);
        inputs.push_back(manifest);
        if (const std::string* input = InputAt(out, inputs)) {
            std::fprintf(stderr, "mksaver: the output '%s' is an input (%s); choose another path\n", out.c_str(),
                         input->c_str());
            return 1;
        }
        saver::packaging::Preparation prepared;
        try {
            prepared =
                saver::packaging::Prepare(saver, isatty(STDERR_FILENO) ? ShowProgress : saver::packaging::Progress());
        } catch (const saver::packaging::EManifestError& e) {
            // Relative paths are the manifest's: name it.
            if (fromFolder) throw;
            throw saver::packaging::EManifestError(manifest + ": " + e.Message());
        }
        for (const std::string& line : prepared.lines) std::printf("mksaver: %s\n", line.c_str());
        for (const std::string& warning : prepared.warnings)
            std::fprintf(stderr, "mksaver: warning: %s\n", warning.c_str());
        saver::PackageWriter writer(saver::ReadWholeFile(engine));
        saver::packaging::LayOut(std::move(saver), writer);
        WriteSaver(writer, out);
        std::printf("mksaver: wrote %s (%lld bytes, settings from offset %lld)\n", out.c_str(),
                    static_cast<long long>(fs::file_size(fs::u8path(out), ec)),
                    static_cast<long long>(writer.DataPointer()));
    } catch (const saver::Exception& e) {
        std::fprintf(stderr, "mksaver: %s\n", e.what());
        return 1;
    }
    return 0;
}
