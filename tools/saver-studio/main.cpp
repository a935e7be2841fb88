// saver-studio [PATH] [--port N] [--no-browser] [--engine PATH]: makes a saver in the browser. Serves
// its page on 127.0.0.1 for the holder of the address it prints, and opens that
// address in the user's browser.
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/integer.h"
#include "cli/tool_help.h"
#include "packaging/unpack.h"
#include "server.h"
#include "studio.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHelp =
    "usage: saver-studio [PATH] [--port N] [--no-browser] [--engine PATH]\n"
    "\n"
    "Makes a screen saver in the web browser: serves a page on this computer alone\n"
    "(127.0.0.1), prints its address with the session token and opens it in the browser.\n"
    "PATH is a folder of pictures (a new saver of them, as mksaver --from makes one), a\n"
    "manifest (opened as the saver mksaver makes of it) or a saver file (opened for editing:\n"
    "downloaded unchanged, it has the same package); without PATH the saver starts empty.\n"
    "The page edits the saver, plays it as the engine does, downloads it and its manifest\n"
    "and exports it as a video; its Quit, Ctrl+C or SIGTERM end the studio and remove its\n"
    "work folder.\n"
    "\n"
    "Options:\n"
    "  --port N           Serve on port N instead of a free one.\n"
    "                     Example: saver-studio ~/Pictures/Holiday --port 8080\n"
    "  --no-browser       Print the address without opening it in the browser.\n"
    "                     Example: saver-studio ~/Pictures/Holiday --no-browser\n"
    "  --engine PATH      Make the savers with the engine at PATH, instead of the saver.scr\n"
    "                     installed with saver-studio.\n"
    "                     Example: saver-studio --engine ~/saver.scr\n"
    "  -h, --help         Print this help and exit.\n"
    "                     Example: saver-studio --help\n"
    "  --version          Print saver-studio's version and exit.\n"
    "                     Example: saver-studio --version\n"
    "\n"
    "Exit status: 0 when the studio ends, 1 when PATH or the engine is refused or the\n"
    "port cannot be had, 2 for a wrong command line. See saver-studio(1).\n";

int Usage() {
    std::fprintf(stderr, "usage: saver-studio [PATH] [--port N] [--no-browser] [--engine PATH]\n");
    return 2;
}

std::string NewToken() {
    std::random_device random;  // the system's source of randomness
    static const char kDigits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) {
        const unsigned value = random();
        token += kDigits[value & 15];
        token += kDigits[(value >> 4) & 15];
    }
    return token;
}

// Runs xdg-open with the address, never through a shell, and does not wait for it.
void OpenBrowser(const std::string& url) {
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
            }
            const char* argv[] = {"xdg-open", url.c_str(), nullptr};
            execvp(argv[0], const_cast<char* const*>(argv));
            std::fprintf(stderr, "saver-studio: cannot run xdg-open; open the address above in a browser\n");
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    // Each upload decodes a picture into buffers of tens of megabytes: kept in the
    // heap and used again by the next one, instead of mapped afresh and faulted in
    // page by page for each (the server gives them back once a batch is done).
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    if (const int status = saver::cli::AnswerHelpOrVersion(argc, argv, "saver-studio", kHelp); status >= 0)
        return status;
    std::string path, engine;
    int port = 0;
    bool browser = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port") {
            if (++i == argc || !saver::TryStrToInt(argv[i], port) || port < 1 || port > 65535) return Usage();
        } else if (arg == "--engine") {
            if (++i == argc) return Usage();
            engine = argv[i];
        } else if (arg == "--no-browser") {
            browser = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (path.empty()) {
            path = arg;
        } else {
            return Usage();
        }
    }

    if (engine.empty()) engine = saver::studio::DefaultEngine();
    std::error_code ec;
    if (!fs::is_regular_file(fs::u8path(engine), ec)) {
        std::fprintf(stderr, "saver-studio: missing engine file '%s'\n", engine.c_str());
        return 1;
    }
    // The private work folder: every file the page sends goes there, under names the
    // studio gives it; it goes when the studio ends.
    std::string work = (fs::temp_directory_path() / "saver-studio.XXXXXX").string();
    if (!mkdtemp(work.data())) {
        std::perror("saver-studio: cannot make a work folder");
        return 1;
    }
    int status = 0;
    try {
        saver::studio::Studio studio(work, fs::absolute(fs::u8path(engine)).u8string());
        if (!path.empty()) {
            if (fs::is_directory(fs::u8path(path), ec)) {
                std::vector<std::string> skipped;
                studio.AddFolder(path, skipped);
                for (const std::string& line : skipped) std::fprintf(stderr, "saver-studio: %s\n", line.c_str());
            } else if (saver::packaging::LooksLikeSaver(path)) {
                studio.OpenSaver(path);
            } else if (fs::is_regular_file(fs::u8path(path), ec)) {
                studio.OpenManifest(path);
            } else {
                throw saver::Exception("'" + path + "' is no folder and no file");
            }
        }
        saver::studio::Server server(studio, {static_cast<uint16_t>(port), NewToken(), work});
        const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/?token=" + server.Token();
        std::printf("%s\n", url.c_str());
        std::fflush(stdout);
        if (browser) OpenBrowser(url);
        server.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saver-studio: %s\n", e.what());
        status = 1;
    }
    fs::remove_all(work, ec);
    return status;
}
