#include "graphics/pattern.h"

namespace saver {

Pattern PatternOfRows(const uint8_t rows[8]) {
    Pattern p;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p.Pixels[y][x] = (rows[y] & (0x80 >> x)) ? 0 : kColorBits;
    return p;
}

Pattern Inverted(const Pattern& pattern) {
    Pattern p;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p.Pixels[y][x] = pattern.Pixels[y][x] ^ kColorBits;
    return p;
}

}  // namespace saver
