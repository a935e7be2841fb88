#pragma once
// Scanline flood fill, 4-connected: from a seed, every pixel of the seed's colour that
// can be reached through pixels of that colour, stepping left, right, up or down,
// takes the fill colour. Any other colour bounds the fill.
#include <cstdint>
#include <vector>

#include "graphics/bitmap.h"

namespace saver {

class FloodFill {
public:
    // Fills from (x, y) with color (0x00BBGGRR). A seed outside the bitmap or already
    // of the fill colour changes nothing. The work list is kept between calls, so
    // repeated fills of a same-sized bitmap allocate nothing.
    void Fill(TBitmap& dst, int x, int y, uint32_t color);

private:
    struct Seed {
        int X, Y;
    };
    std::vector<Seed> stack_;
};

}  // namespace saver
