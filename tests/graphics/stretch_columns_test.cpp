// StretchDraw looks source columns up in a table for up to 4096 visible columns and
// walks them beyond; both must pick the column under each pixel's centre, in every
// source format.
#include <gtest/gtest.h>

#include "graphics/geometry.h"
#include "graphics/stretch.h"

namespace saver {
namespace {

TEST(StretchColumns, TableAndWalkPickTheColumnUnderEachCentre) {
    struct Case {
        int SrcWidth, Left, Right, DstWidth;
    };
    const Case cases[] = {
        {1234, 0, 3000, 3000},     // table
        {1234, -700, 5000, 4300},  // table, clipped on the left
        {1234, 0, 5000, 5000},     // walk: more visible columns than the table holds
        {4999, 3, 4097, 4100},     // near 1, where the walk's branch turns often
        {5003, 0, 4999, 4999},
    };
    for (const Case& c : cases) {
        for (PixelFormat format : {PixelFormat::pf32bit, PixelFormat::pf24bit, PixelFormat::pf8bit}) {
            TBitmap src(c.SrcWidth, 2, format);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < c.SrcWidth; ++x) {
                    const uint32_t v = static_cast<uint32_t>(x * 3 + y) & 0xFF;
                    if (format == PixelFormat::pf32bit) src.Row32(y)[x] = 0x10000u * y + x;
                    if (format == PixelFormat::pf24bit) src.Row(y)[3 * x] = static_cast<uint8_t>(v);
                    if (format == PixelFormat::pf8bit) src.Row(y)[x] = static_cast<uint8_t>(v);
                }
            if (format == PixelFormat::pf8bit)
                for (int i = 0; i < 256; ++i) src.Palette()[i] = 0x00010101u * i;
            TBitmap dst(c.DstWidth, 2);
            StretchDraw(dst, Rect(c.Left, 0, c.Right, 2), src);
            const long long dw = c.Right - c.Left;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < c.DstWidth; ++x) {
                    const long long i = x - c.Left;
                    if (i < 0 || i >= dw) continue;
                    const int sx = static_cast<int>((2 * i + 1) * c.SrcWidth / (2 * dw));
                    ASSERT_EQ(dst.PixelAt(x, y), src.PixelAt(sx, y))
                        << c.SrcWidth << " into " << dw << ", format " << static_cast<int>(format) << ", x " << x;
                }
        }
    }
}

}  // namespace
}  // namespace saver
