#pragma once
// What mksaver does to a described saver's files before it lays them out: pictures
// made ready for the engine, sound tracks and the video checked.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "packaging/saver_description.h"

namespace saver::packaging {

struct Preparation {
    std::vector<std::string> changes;  // "sea.jpg (backgrounds[0].picture): turned upright (orientation 6)"
    // One line a picture file, in packing order: "prepared " and a change, or
    // "sea.jpg (backgrounds[0].picture): packed as it is".
    std::vector<std::string> lines;
    std::vector<std::string> warnings;  // media that plays, but not as the author may expect
};

// Called after each picture with the count done and the count of all.
using Progress = std::function<void(size_t done, size_t total)>;

// Converts or checks the media, then prepares every picture in place on workers
// (0: one for each processor the process may use), each reading its file when it
// starts if the manifest left it there; the result is the same for any count. Raises
// EManifestError naming the file and the reason for the first picture, in packing
// order, or medium that the engine cannot use. Progress is called under a lock.
Preparation Prepare(SaverDescription& saver, const Progress& progress = {}, int workers = 0);

}  // namespace saver::packaging
