#pragma once
// The engine's icon, a computer monitor in 16 colours: light-grey frame, black
// screen, a green lamp below it, on a transparent background. The program icon and
// the preview form's picture.
#include <cstdint>

namespace saver {

struct IconImage {
    int Width;
    int Height;
    const char* const* Rows;  // Height rows of Width characters, top row first

    // Palette index of a pixel, or -1 where the icon is transparent.
    int IndexAt(int x, int y) const {
        const char c = Rows[y][x];
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
};

extern const uint32_t kIconPalette[16];
extern const IconImage kMonitorIconLarge;  // 32 x 32, what the preview shows
extern const IconImage kMonitorIconSmall;  // 16 x 16

}  // namespace saver
