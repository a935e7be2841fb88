#pragma once
// Floating logos in a package written by the package writer: their settings lines and
// pictures (one colour, a mask opaque in its left half), for show tests and
// benchmarks.
#include <cstdint>
#include <vector>

#include "graphics/bitmap.h"
#include "package/package_writer.h"

namespace saver::test {

struct LogoCase {
    int bigW = 40, bigH = 30;
    int effect = 1;      // 1 bounce, 5 sweep, 6 still
    int o1 = 0, o2 = 0;  // start, in 1/281 and 1/193 of the screen
    int o3 = 3, o4 = 2;  // steps
    int tick = 30;       // ms between motion steps
    bool masks = true;
    bool o10 = false, o12 = false;
    struct Picture {
        Pixel color;
        int type = 1;  // the transition bringing it in
        int speed = 40;
        int display = 600;
    };
    std::vector<Picture> pictures{{0xE6E628}};
};

// Sets ImageScr and NumberOfLogos and writes every logo with its pictures; each
// picture is 8 x 6 pixels smaller than its frame.
void AddLogos(PackageWriter& pkg, const std::vector<LogoCase>& logos);

}  // namespace saver::test
