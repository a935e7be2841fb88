#pragma once
// Bitmaps for raster and transition tests.
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace saver {
// Rectangles in test messages as left,top-right,bottom.
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << r.Left << "," << r.Top << "-" << r.Right << "," << r.Bottom;
}
}  // namespace saver

namespace saver::test {

// Deterministic pseudo-random numbers (xorshift), the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return static_cast<uint32_t>(s_ >> 16);
    }
    // lo..hi inclusive.
    int In(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint64_t s_;
};

// A 32-bit bitmap of random colours.
TBitmap Noise(int width, int height, uint64_t seed);
// A 32-bit bitmap of one colour (0x00BBGGRR).
TBitmap Solid(int width, int height, uint32_t color);

// Whether two bitmaps have the same size and pixels; else where they first differ.
::testing::AssertionResult SamePixels(const TBitmap& actual, const TBitmap& expected);

// The brightness-weighted centre of a 32-bit picture's blue channel: where a picture
// that moves has gone, to a fraction of a pixel.
void CentreOf(const TBitmap& b, double& cx, double& cy);

// expected := base with the rectangle r of picture drawn at (x, y), clipped, pixel by
// pixel (no raster code), for checking transitions.
TBitmap PictureOver(const TBitmap& base, const TBitmap& picture, int x, int y);

// Whether pixels of r (clipped to a) equal those of b at the same place.
bool SameIn(const TBitmap& a, const TBitmap& b, const TRect& r);

}  // namespace saver::test
