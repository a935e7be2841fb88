#include "graphics/masked_draw.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/blit.h"
#include "support/pictures.h"

namespace saver {
namespace {

using test::Noise;
using test::Random;
using test::SamePixels;

// The two passes it stands for.
TBitmap TwoPasses(const TBitmap& dst, int x, int y, const TBitmap& mask, const TBitmap& image) {
    TBitmap out = dst;
    Draw(out, x, y, mask, RasterOp::SrcAnd);
    Draw(out, x, y, image, RasterOp::SrcPaint);
    return out;
}

// Random sizes and places, inside, across every edge and far outside.
TEST(DrawMasked, SameAsTheMaskByAndThenTheImageByOr) {
    Random rnd(11);
    for (int k = 0; k < 400; ++k) {
        const int dw = rnd.In(1, 70), dh = rnd.In(1, 50), w = rnd.In(0, 90), h = rnd.In(0, 60);
        int x = rnd.In(-100, 100), y = rnd.In(-80, 80);
        if (k % 50 == 0) x = k % 100 == 0 ? 2147483000 : -2147483000;
        const TBitmap dst = Noise(dw, dh, k);
        const TBitmap mask = Noise(w, h, 1000 + k), image = Noise(w, h, 2000 + k);
        TBitmap out = dst;
        DrawMasked(out, x, y, mask, image);
        ASSERT_TRUE(SamePixels(out, TwoPasses(dst, x, y, mask, image)))
            << k << ": " << w << "x" << h << " at " << x << "," << y << " on " << dw << "x" << dh;
    }
}

// Clipped: inside the clip what the whole drawing gives, outside the destination as
// it was; for the fused pass and the two passes alike.
TEST(DrawMasked, ClippedChangesOnlyTheClip) {
    Random rnd(12);
    for (int k = 0; k < 300; ++k) {
        const int dw = rnd.In(1, 70), dh = rnd.In(1, 50), w = rnd.In(0, 60), h = rnd.In(0, 40);
        const int x = rnd.In(-60, 80), y = rnd.In(-40, 60);
        const int cl = rnd.In(-20, 70), ct = rnd.In(-20, 50);
        const TRect clip = Rect(cl, ct, cl + rnd.In(0, 60), ct + rnd.In(0, 40));
        const TBitmap dst = Noise(dw, dh, k);
        const TBitmap mask = Noise(w, h, 1000 + k), image = Noise(k % 3 == 0 ? w + 1 : w, h, 2000 + k);
        TBitmap whole = dst;
        DrawMasked(whole, x, y, mask, image);
        TBitmap out = dst;
        DrawMasked(out, x, y, mask, image, clip);
        int wrong = 0;
        for (int py = 0; py < dh; ++py)
            for (int px = 0; px < dw; ++px) {
                const bool inside = px >= clip.Left && px < clip.Right && py >= clip.Top && py < clip.Bottom;
                if (out.Row32(py)[px] != (inside ? whole : dst).Row32(py)[px]) ++wrong;
            }
        ASSERT_EQ(wrong, 0) << k << ": " << w << "x" << h << " at " << x << "," << y << " clip " << clip.Left << ","
                            << clip.Top << "-" << clip.Right << "," << clip.Bottom;
    }
}

// Layers of other sizes or formats take the two passes, with the same result.
TEST(DrawMasked, OtherSizesAndFormatsGiveTheSameResult) {
    const TBitmap dst = Noise(40, 30, 1);
    const TBitmap mask = Noise(20, 10, 2), image = Noise(24, 8, 3);
    TBitmap out = dst;
    DrawMasked(out, 5, 7, mask, image);
    EXPECT_TRUE(SamePixels(out, TwoPasses(dst, 5, 7, mask, image)));

    TBitmap image24(20, 10, PixelFormat::pf24bit);
    for (int y = 0; y < 10; ++y)
        for (int i = 0; i < 60; ++i) image24.Row(y)[i] = static_cast<uint8_t>(i * 7 + y);
    out = dst;
    DrawMasked(out, -3, 25, mask, image24);
    EXPECT_TRUE(SamePixels(out, TwoPasses(dst, -3, 25, mask, image24)));
}

}  // namespace
}  // namespace saver
