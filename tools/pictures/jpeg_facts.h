#pragma once
// What the markers of a JPEG say, up to its first scan: its frame, sample precision,
// components, size and EXIF orientation; and whether an end-of-image marker follows
// the scan (a file cut short has none).
#include <cstdint>
#include <vector>

namespace saver::pictures {

struct JpegFacts {
    bool jpeg = false;
    int frame = 0;  // the start-of-frame marker (0xC0 baseline, 0xC2 progressive, ...)
    int precision = 0;
    int components = 0;
    int width = 0;
    int height = 0;
    int orientation = 1;  // EXIF Orientation, 1 (upright) when there is none
    bool ends = false;    // an end-of-image marker after the first scan
};

JpegFacts ReadJpegFacts(const std::vector<uint8_t>& bytes);

}  // namespace saver::pictures
