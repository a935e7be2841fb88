#pragma once
// 8 x 8 pattern brushes. A brush laid from origin (ox, oy) gives the destination
// pixel (x, y) the pattern pixel ((x - ox) mod 8, (y - oy) mod 8), as the Windows
// graphics interface does with a brush origin.
#include <cstdint>

#include "graphics/bitmap.h"

namespace saver {

struct Pattern {
    Pixel Pixels[8][8] = {};
};

// One byte per row, the most significant bit the leftmost pixel; a set bit is a
// black pixel (colour bits 0), a clear bit a white one (all colour bits 1).
Pattern PatternOfRows(const uint8_t rows[8]);

// Every pixel's colour bits inverted.
Pattern Inverted(const Pattern& pattern);

}  // namespace saver
