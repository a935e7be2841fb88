#include "cli/tool_help.h"

#include <cstdio>
#include <cstring>

namespace saver::cli {

const char* Version() { return SAVER_VERSION; }

int AnswerHelpOrVersion(int argc, char** argv, const char* name, const std::string& help) {
    for (int i = 1; i < argc; ++i) {
        const bool wantsHelp = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
        if (!wantsHelp && std::strcmp(argv[i], "--version") != 0) continue;
        if (wantsHelp) std::fputs(help.c_str(), stdout);
        else std::printf("%s %s\n", name, Version());
        // A closed or full output (a pipe to a pager that quit) is an error, not a help.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return -1;
}

}  // namespace saver::cli
