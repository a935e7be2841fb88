#include "transitions/mask_merge.h"

#include <algorithm>

namespace saver {

void CopyPictureSpan(TBitmap& output, const TBitmap& picture, int posX, int posY, int y, int x0, int x1) {
    const long long oy = static_cast<long long>(posY) + y;
    if (y < 0 || y >= picture.Height() || oy < 0 || oy >= output.Height()) return;
    const long long from = std::max({0LL, static_cast<long long>(x0), -static_cast<long long>(posX)});
    const long long to = std::min({static_cast<long long>(x1), static_cast<long long>(picture.Width()),
                                   static_cast<long long>(output.Width()) - posX});
    if (from >= to) return;
    FetchRow(picture, static_cast<int>(from), y, static_cast<int>(to - from),
             output.Row32(static_cast<int>(oy)) + (posX + from));
}

void PatternMerge(TBitmap& output, const TBitmap& picture, int posX, int posY, const Pattern& keep,
                  const Pattern& take) {
    // Picture columns and rows that land inside Output.
    const long long px = posX, py = posY;
    const long long x0 = std::max(0LL, -px), x1 = std::min<long long>(picture.Width(), output.Width() - px);
    const long long y0 = std::max(0LL, -py), y1 = std::min<long long>(picture.Height(), output.Height() - py);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = static_cast<int>(x1 - x0);
    for (long long y = y0; y < y1; ++y) {
        // The patterns' pixels for the first eight columns; they repeat every eight.
        Pixel k[8], t[8];
        for (int j = 0; j < 8; ++j) {
            k[j] = keep.Pixels[y & 7][(x0 + j) & 7];
            t[j] = take.Pixels[y & 7][(x0 + j) & 7];
        }
        const Pixel* s = picture.Row32(static_cast<int>(y)) + x0;
        Pixel* d = output.Row32(static_cast<int>(py + y)) + (px + x0);
        int i = 0;
        for (; i + 8 <= n; i += 8)
            for (int j = 0; j < 8; ++j) d[i + j] = (d[i + j] & k[j]) | (s[i + j] & t[j]);
        for (int j = 0; i < n; ++i, ++j) d[i] = (d[i] & k[j]) | (s[i] & t[j]);
    }
}

}  // namespace saver
