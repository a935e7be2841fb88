// A whole saver run on the headless platform: a saver file built from a script
// (saver_script.h), shown on a bitmap screen and played for a bounded span of
// virtual time, then closed as the framework closes it.
//
// Whatever the package holds: every error shown in the error box or reported as the
// end of the program is one of the system's own error objects with a message; the
// run ends within its span (libFuzzer's time limit catches a handler that never
// returns); afterwards no file is left in the temporary folder and no thread of the
// run is left. Inputs that would need gigabytes natively are left out (MemoryHungry).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "base/integer.h"
#include "base/string_list.h"
#include "fuzz_support.h"
#include "graphics/bitmap.h"
#include "jpeg_header.h"
#include "package/package.h"
#include "package/package_keys.h"
#include "ports/headless/headless_saver_run.h"
#include "saver_script.h"

using namespace saver;

namespace {

std::string saverFile;
std::string tempFolder;
int threadsAtRest = -1;  // libFuzzer's own threads start after its initialisation

// Inputs whose run would make pictures or logo frames of hundreds of megabytes each:
// legal, and on the 32-bit engine they end in the system's error when memory runs out,
// but natively they only use the machine up. Sizes beyond the limits stay in.
bool MemoryHungry(const std::vector<uint8_t>& file) {
    for (size_t i = 0; i + 3 < file.size(); ++i) {
        if (file[i] != 0xFF || file[i + 1] != 0xD8 || file[i + 2] != 0xFF) continue;
        const uint64_t pixels = fuzz::ClaimedPixels(file.data() + i, file.size() - i);
        if (pixels > fuzz::kSlowPictureMin && pixels <= fuzz::kSlowPictureMax) return true;
    }
    if (file.size() <= size_t(layout::kIndexOffset)) return false;
    const char* text = reinterpret_cast<const char*>(file.data());
    TStringList index, settings;
    index.AddText(text + layout::kIndexOffset, file.size() - layout::kIndexOffset);
    int data = 0;
    if (!TryStrToInt(Value(index, keys::DataPointer.Name()), data) || data < 0 || size_t(data) >= file.size())
        return false;
    settings.AddText(text + data, file.size() - size_t(data));
    for (int n = 0; n < 11; ++n) {
        int w = 0, h = 0;
        if (!TryStrToInt(Value(settings, keys::BigWidthLogo.Name(n)), w) ||
            !TryStrToInt(Value(settings, keys::BigHeightLogo.Name(n)), h))
            continue;
        const int64_t bytes = int64_t{std::max(w, 0)} * std::max(h, 0) * 4;
        if (bytes > (int64_t{16} << 20) && bytes <= kMaxBitmapBytes) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    saverFile = fuzz::NewFolder("saver-input") + "/Fuzz.scr";
    tempFolder = fuzz::NewFolder("saver-temp");
    setenv("TMPDIR", tempFolder.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (threadsAtRest < 0) threadsAtRest = fuzz::ThreadCount();
    const fuzz::SaverScript script = fuzz::ParseSaverScript(std::string(reinterpret_cast<const char*>(data), size));
    if (MemoryHungry(script.File)) return 0;
    WriteWholeFile(saverFile, script.File);

    {
        HeadlessSaverRun run;
        if (!script.Overrides.empty()) run.SetOverrides("Fuzz", script.Overrides);
        run.Show(saverFile, script.Width, script.Height, script.Colors);
        run.loop.AdvanceTo(script.TimeMs);
        run.Close();
        const HeadlessLoop& loop = run.loop;
        const BitmapScreen& screen = *run.screen;
        const HeadlessMediaPlayers& media = run.media;

        // FUZZ_VERBOSE=1 tells what each input did (for looking at seeds and findings).
        static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
        if (verbose) {
            std::fprintf(stderr, "screen %d x %d, %d ms: %zu errors, %zu reports, %zu media calls, %d frames\n",
                         script.Width, script.Height, script.TimeMs, loop.ErrorsShown().size(), loop.Reports().size(),
                         media.Calls().size(), screen.PresentCount());
            for (const std::string& e : loop.ErrorsShown()) std::fprintf(stderr, "  error: %s\n", e.c_str());
            for (const std::string& e : loop.Reports()) std::fprintf(stderr, "  report: %s\n", e.c_str());
        }
        for (const std::exception_ptr& error : loop.ErrorObjects()) {
            const std::string problem = fuzz::ProblemWith(error);
            if (!problem.empty()) fuzz::Finding(problem);
        }
        if (screen.Image().Width() != script.Width || screen.Image().Height() != script.Height)
            fuzz::Finding("the screen changed its size");
    }
    if (!fuzz::Listing(tempFolder).empty()) fuzz::Finding("files left: " + fuzz::Listing(tempFolder));
    // A joined thread may still be listed for a moment while the system reaps it.
    for (int wait = 0; fuzz::ThreadCount() != threadsAtRest; ++wait) {
        if (wait == 100) fuzz::Finding(std::to_string(fuzz::ThreadCount() - threadsAtRest) + " threads left");
        usleep(10000);
    }
    return 0;
}
