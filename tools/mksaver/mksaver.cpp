// mksaver MANIFEST OUT [--engine PATH]: writes a saver file, the engine with the
// package that the manifest describes behind it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/errors.h"
#include "base/streams.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "package/package_writer.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
    std::fprintf(stderr, "usage: mksaver MANIFEST OUT [--engine PATH]\n");
    return 2;
}

// Without --engine or an engine in the manifest: the saver.scr beside this program.
std::string DefaultEngine(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::u8path(argv0);
    return (self.parent_path() / "saver.scr").u8string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifest, out, engine;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--engine") {
            if (++i == argc) return Usage();
            engine = argv[i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (manifest.empty()) {
            manifest = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            return Usage();
        }
    }
    if (manifest.empty() || out.empty()) return Usage();

    try {
        saver::packaging::SaverDescription saver = saver::packaging::ReadManifest(manifest);
        if (engine.empty()) engine = !saver.engine.empty() ? saver.engine : DefaultEngine(argv[0]);
        std::error_code ec;
        if (!fs::is_regular_file(fs::u8path(engine), ec)) {
            std::fprintf(stderr, "mksaver: missing engine file '%s'\n", engine.c_str());
            return 1;
        }
        saver::PackageWriter writer(saver::ReadWholeFile(engine));
        saver::packaging::LayOut(std::move(saver), writer);
        writer.WriteFile(out);
        std::printf("mksaver: wrote %s (%lld bytes, settings from offset %lld)\n", out.c_str(),
                    static_cast<long long>(fs::file_size(fs::u8path(out), ec)),
                    static_cast<long long>(writer.DataPointer()));
    } catch (const saver::Exception& e) {
        std::fprintf(stderr, "mksaver: %s\n", e.what());
        return 1;
    }
    return 0;
}
