#pragma once
// What this process holds, as the system reports it: memory, threads, open files,
// and the files in a folder.
#include <cstdint>
#include <string>

namespace saver::soak {

struct ProcessFigures {
    int64_t rssKiB = 0;   // resident memory now
    int64_t peakKiB = 0;  // its highest so far
    int threads = 0;
    int openFiles = 0;  // descriptors, the handles of this system
    int tempFiles = 0;  // in the folder measured
};

ProcessFigures MeasureProcess(const std::string& tempFolder);

}  // namespace saver::soak
