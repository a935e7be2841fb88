#include "graphics/pattern.h"

namespace saver {

TPattern PatternOfRows(const uint8_t rows[8]) {
    TPattern p;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p.Pixels[y][x] = (rows[y] & (0x80 >> x)) ? 0 : kColorBits;
    return p;
}

TPattern Inverted(const TPattern& pattern) {
    TPattern p;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p.Pixels[y][x] = pattern.Pixels[y][x] ^ kColorBits;
    return p;
}

}  // namespace saver
