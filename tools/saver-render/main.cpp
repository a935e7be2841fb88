// saver-render: plays a saver file headless in virtual time and writes the screen at
// given moments as PNG files.
//   saver-render SAVER --size WxH --at MS[,MS...] --out DIR [--colors 256]
//                [--override NAME=INT]... [--name NAME]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/event_loop.h"
#include "base/errors.h"
#include "base/integer.h"
#include "platform/headless/bitmap_screen.h"
#include "graphics/blit.h"
#include "platform/headless/headless_loop.h"
#include "platform/headless/headless_media_player.h"
#include "platform/headless/memory_registry.h"
#include "platform/std/std_files.h"
#include "png_file.h"
#include "saver/f_saver.h"
#include "package/package.h"

namespace fs = std::filesystem;
using namespace saver;

namespace {

struct Options {
    std::string saver;
    int width = 0;
    int height = 0;
    std::vector<Millis> moments;
    std::string out;
    int colors = -1;
    std::vector<std::pair<std::string, int>> overrides;
    std::string name;
    bool named = false;
};

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "saver-render: %s\n"
                 "usage: saver-render SAVER --size WxH --at MS[,MS...] --out DIR [--colors 256]\n"
                 "                    [--override NAME=INT]... [--name NAME]\n",
                 problem.c_str());
    return 1;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && TryStrToInt(text.substr(0, x), w) && TryStrToInt(text.substr(x + 1), h) &&
           w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

bool ParseMoments(const std::string& text, std::vector<Millis>& out) {
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        int ms = 0;
        if (!TryStrToInt(text.substr(start, comma - start), ms) || ms < 0) return false;
        out.push_back(ms);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Returns an empty text when the options are good, else what is wrong.
std::string Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--size") {
            if (!next(v) || !ParseSize(v, o.width, o.height)) return "--size needs WxH";
        } else if (a == "--at") {
            if (!next(v) || !ParseMoments(v, o.moments)) return "--at needs MS[,MS...]";
        } else if (a == "--out") {
            if (!next(v)) return "--out needs a folder";
            o.out = v;
        } else if (a == "--colors") {
            if (!next(v) || v != "256") return "--colors takes 256";
            o.colors = 256;
        } else if (a == "--override") {
            const size_t eq = next(v) ? v.find('=') : std::string::npos;
            int value = 0;
            if (eq == std::string::npos || eq == 0 || !TryStrToInt(v.substr(eq + 1), value))
                return "--override needs NAME=INT";
            o.overrides.emplace_back(v.substr(0, eq), value);
        } else if (a == "--name") {
            if (!next(v) || v.empty()) return "--name needs a name";
            o.name = v;
            o.named = true;
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option " + a;
        } else if (o.saver.empty()) {
            o.saver = a;
        } else {
            return "one saver file only";
        }
    }
    if (o.saver.empty()) return "no saver file";
    if (o.width == 0) return "--size is required";
    if (o.moments.empty()) return "--at is required";
    if (o.out.empty()) return "--out is required";
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const std::string problem = Parse(argc, argv, o); !problem.empty()) return Usage(problem);
    if (!fs::is_regular_file(o.saver)) return Usage("no saver file " + o.saver);
    std::error_code ec;
    fs::create_directories(o.out, ec);
    std::sort(o.moments.begin(), o.moments.end());
    o.moments.erase(std::unique(o.moments.begin(), o.moments.end()), o.moments.end());

    StdFileSystem files;
    // The run names its registry key after the file; another name needs a file of
    // that name, so the saver is linked under it in a private folder.
    std::string saverPath = fs::absolute(o.saver).string();
    std::string linkFolder;
    if (o.named) {
        linkFolder = files.CreateTempFile(".render");
        files.RemoveFile(linkFolder);
        fs::create_directory(linkFolder, ec);
        const std::string link = linkFolder + "/" + o.name + ".scr";
        fs::create_symlink(saverPath, link, ec);
        if (ec) {
            fs::remove_all(linkFolder, ec);
            return Usage("cannot use the name " + o.name);
        }
        saverPath = link;
    }

    MemoryRegistry registry;
    if (!o.overrides.empty()) {
        const std::string key = UserOverridesKey(o.named ? o.name : SaverNameOf(saverPath));
        registry.AddKey(key);
        for (const auto& [name, value] : o.overrides) registry.SetInteger(key, name, static_cast<uint32_t>(value));
    }

    int status = 0;
    {
        HeadlessLoop loop;
        BitmapScreen screen(o.width, o.height, o.colors);
        HeadlessMediaPlayers media(loop);
        SaverServices services{registry, files, saverPath, loop, &media};
        auto form = std::make_unique<TSaverForm>(services);
        TBitmap frame;
        size_t errorsSeen = 0;
        size_t reportsSeen = 0;
        auto reportErrors = [&] {
            const auto errors = loop.ErrorsShown();
            for (; errorsSeen < errors.size(); ++errorsSeen)
                std::fprintf(stderr, "error: %s\n", errors[errorsSeen].c_str());
            const auto reports = loop.Reports();
            for (; reportsSeen < reports.size(); ++reportsSeen)
                std::fprintf(stderr, "error: %s\n", reports[reportsSeen].c_str());
            if (errorsSeen + reportsSeen > 0) status = 2;
        };

        RunHandled(loop, [&] { form->FormShow(screen); });
        reportErrors();
        for (const Millis t : o.moments) {
            const bool goesOn = loop.AdvanceTo(t);
            reportErrors();
            if (!goesOn) break;
            const std::string path = o.out + "/at-" + std::to_string(t) + ".png";
            // The video plays in a window of its own in front of the form: shown as
            // its black rectangle.
            frame = screen.Image();
            if (form->VideoPanel && form->VideoPanel->Visible()) {
                const TPanel& p = *form->VideoPanel;
                FillRect(frame, Rect(p.Left(), p.Top(), p.Left() + p.Width(), p.Top() + p.Height()), 0x000000);
            }
            try {
                WritePng(path, frame);
            } catch (const Exception& e) {
                std::fprintf(stderr, "saver-render: %s\n", e.what());
                status = 1;
                break;
            }
        }
        if (!loop.Ended()) RunHandled(loop, [&] { form->FormDestroy(); });
        reportErrors();
        form.reset();
    }
    if (!linkFolder.empty()) fs::remove_all(linkFolder, ec);
    return status;
}
