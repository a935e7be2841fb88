#include "process_figures.h"

#include <filesystem>
#include <fstream>

namespace saver::soak {

namespace {

namespace fs = std::filesystem;

int CountEntries(const fs::path& folder) {
    std::error_code ec;
    int n = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

}  // namespace

ProcessFigures MeasureProcess(const std::string& tempFolder) {
    ProcessFigures f;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") status >> f.rssKiB;
        else if (key == "VmHWM:") status >> f.peakKiB;
        else if (key == "Threads:") status >> f.threads;
        status.ignore(1 << 20, '\n');
    }
    // The directory listing holds a descriptor of its own while it counts.
    f.openFiles = CountEntries("/proc/self/fd") - 1;
    f.tempFiles = CountEntries(fs::u8path(tempFolder));
    return f;
}

}  // namespace saver::soak
