#include <gtest/gtest.h>

#include "support/pictures.h"

namespace saver::test {

TBitmap Noise(int width, int height, uint64_t seed) {
    Random rnd(seed);
    TBitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.Row32(y)[x] = rnd.Next() & kColorBits;
    return b;
}

TBitmap Solid(int width, int height, uint32_t color) {
    TBitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.Row32(y)[x] = PixelOf(color);
    return b;
}

::testing::AssertionResult SamePixels(const TBitmap& actual, const TBitmap& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                             << expected.Width() << "x" << expected.Height();
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            if (actual.PixelAt(x, y) != expected.PixelAt(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << actual.PixelAt(x, y) << ", expected " << expected.PixelAt(x, y);
    return ::testing::AssertionSuccess();
}

void CentreOf(const TBitmap& b, double& cx, double& cy) {
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const double v = b.Row32(y)[x] & 0xFF;
            sum += v;
            sx += v * x;
            sy += v * y;
        }
    cx = sx / sum;
    cy = sy / sum;
}

TBitmap PictureOver(const TBitmap& base, const TBitmap& picture, int x, int y) {
    TBitmap out = base;
    for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px) {
            const long long ox = static_cast<long long>(x) + px, oy = static_cast<long long>(y) + py;
            if (ox >= 0 && oy >= 0 && ox < out.Width() && oy < out.Height())
                out.Row32(static_cast<int>(oy))[ox] = picture.PixelAt(px, py);
        }
    return out;
}

bool SameIn(const TBitmap& a, const TBitmap& b, const TRect& r) {
    const TRect c = Intersect(r, Rect(0, 0, a.Width(), a.Height()));
    for (int y = c.Top; y < c.Bottom; ++y)
        for (int x = c.Left; x < c.Right; ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
    return true;
}

}  // namespace saver::test
