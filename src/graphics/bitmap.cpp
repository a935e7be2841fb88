#include "graphics/bitmap.h"

#include <cstring>

namespace saver {

void FetchRow(const TBitmap& src, int x, int y, int n, Pixel* out) {
    const uint8_t* row = src.Row(y);
    switch (src.Format()) {
    case PixelFormat::pf8bit: {
        const Pixel* pal = src.Palette().data();
        row += x;
        for (int i = 0; i < n; ++i) out[i] = pal[row[i]] & kColorBits;
        break;
    }
    case PixelFormat::pf24bit:
        row += 3 * x;
        for (int i = 0; i < n; ++i, row += 3) out[i] = Pixel24(row);
        break;
    default: std::memcpy(out, reinterpret_cast<const Pixel*>(row) + x, sizeof(Pixel) * n); break;
    }
}

void AssignAs32(TBitmap& dst, const TBitmap& src) {
    if (src.Format() == PixelFormat::pf32bit) {
        if (&dst != &src) dst = src;
        return;
    }
    TBitmap out(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y) FetchRow(src, 0, y, src.Width(), out.Row32(y));
    dst = std::move(out);
}

}  // namespace saver
