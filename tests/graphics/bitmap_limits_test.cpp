// Bitmaps of sizes that a package can ask for but no process can hold.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "graphics/bitmap.h"

namespace saver {
namespace {

TEST(BitmapLimits, TooLargeRaisesTheSystemsErrorAndLeavesTheBitmapEmpty) {
    const struct {
        int width, height;
        PixelFormat format;
    } sizes[] = {
        {2147483647, 2, PixelFormat::pf32bit},  // the row's bytes alone overflow 32 bits
        {2147483647, 2147483647, PixelFormat::pf8bit},
        {16384, 16385, PixelFormat::pf32bit},  // one row over the limit
        {1 << 30, 2, PixelFormat::pf8bit},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        TBitmap b(4, 4);
        try {
            b.SetSize(s.width, s.height, s.format);
            FAIL() << "no error";
        } catch (const EOutOfResources& e) {
            EXPECT_STREQ(e.what(), "Not enough storage is available to process this command.");
        }
        EXPECT_EQ(b.Width(), 0);
        EXPECT_EQ(b.Height(), 0);
        EXPECT_TRUE(b.Empty());
        EXPECT_TRUE(b.Data().empty());
        b.SetSize(3, 2);  // and it can be sized again
        EXPECT_EQ(b.StrideBytes(), 12);
        EXPECT_EQ(b.Data().size(), 24u);
    }
}

TEST(BitmapLimits, TheLimitItselfIsTheLargestBitmap) {
    EXPECT_EQ(kMaxBitmapBytes, int64_t{16384} * 16384 * 4);
    // Over the limit by one byte of an 8-bit row, with its padding: refused before
    // anything is made.
    TBitmap b;
    EXPECT_THROW(b.Allocate(1073741825, 1, PixelFormat::pf8bit), EOutOfResources);
}

}  // namespace
}  // namespace saver
