// broken-savers OUT_DIR [--engine PATH] [--wine]: writes every saver of the broken
// corpus (or only those played under Wine) as OUT_DIR/<name>.scr behind the engine,
// and OUT_DIR/cases.txt with one line a case, fields separated by tabs:
//   name  errors  reports  broken  shows
// errors and reports are the expected texts joined by " | ", "-" for none.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "support/broken_savers.h"

namespace fs = std::filesystem;
using namespace saver;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: broken-savers OUT_DIR [--engine PATH] [--wine]\n");
    return 2;
}

std::string Joined(const std::vector<std::string>& texts) {
    if (texts.empty()) return "-";
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : " | ") + t;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, engine;
    bool wineOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--engine") {
            if (++i == argc) return Usage();
            engine = argv[i];
        } else if (arg == "--wine") {
            wineOnly = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (out.empty()) {
            out = arg;
        } else {
            return Usage();
        }
    }
    if (out.empty()) return Usage();
    try {
        const std::vector<uint8_t> image = engine.empty() ? std::vector<uint8_t>() : ReadWholeFile(engine);
        std::error_code ec;
        fs::create_directories(fs::u8path(out), ec);
        std::string table;
        int written = 0;
        for (const test::BrokenSaver& c : test::BrokenSavers(image)) {
            if (wineOnly && !c.wine) continue;
            WriteWholeFile((fs::u8path(out) / fs::u8path(c.name + ".scr")).u8string(), c.file);
            table +=
                c.name + "\t" + Joined(c.errors) + "\t" + Joined(c.reports) + "\t" + c.broken + "\t" + c.shows + "\n";
            ++written;
        }
        WriteWholeFile((fs::u8path(out) / "cases.txt").u8string(), std::vector<uint8_t>(table.begin(), table.end()));
        std::printf("broken-savers: %d savers in %s\n", written, out.c_str());
    } catch (const Exception& e) {
        std::fprintf(stderr, "broken-savers: %s\n", e.what());
        return 1;
    }
    return 0;
}
