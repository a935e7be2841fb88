// The smooth scaler: what a whole screen made small keeps, and that an area scaled
// alone equals the same area of the whole picture scaled.
#include "graphics/smooth_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/pictures.h"

namespace saver {
namespace {

TBitmap Scaled(SmoothScaler& scaler, const TBitmap& src, const TRect& area) {
    TBitmap out(scaler.DstWidth(), scaler.DstHeight());
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.Row32(y)[x] = PixelOf(0x123456);
    const TRect d = Intersect(area, Rect(0, 0, out.Width(), out.Height()));
    if (!d.Empty()) scaler.Scale(src, d, out.Row32(d.Top) + d.Left, out.StrideBytes());
    return out;
}

int Channel(Pixel p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }

const struct Sizes {
    int sw, sh, dw, dh;
} kSizes[] = {
    {1920, 1080, 480, 270},  // a quarter
    {1024, 768, 725, 407},   // a preview pane of other proportions
    {640, 480, 640, 480},    // its own size
    {320, 240, 800, 600},    // enlarged
    {37, 23, 5, 3},          // odd sizes, much smaller
    {3, 2, 1, 1},
};

TEST(SmoothScaler, AFlatPictureStaysFlatAtEverySize) {
    for (const Sizes& s : kSizes) {
        SmoothScaler scaler;
        scaler.SetSizes(s.sw, s.sh, s.dw, s.dh);
        const TBitmap out = Scaled(scaler, test::Solid(s.sw, s.sh, 0x00C08040), Rect(0, 0, s.dw, s.dh));
        for (int y = 0; y < s.dh; ++y)
            for (int x = 0; x < s.dw; ++x)
                ASSERT_EQ(out.Row32(y)[x] & kColorBits, PixelOf(0x00C08040) & kColorBits)
                    << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << " at " << x << "," << y;
    }
}

TEST(SmoothScaler, ItsOwnSizeIsTheSamePictureAndAHalfAveragesPairs) {
    const TBitmap noise = test::Noise(64, 48, 7);
    SmoothScaler same;
    same.SetSizes(64, 48, 64, 48);
    const TBitmap copy = Scaled(same, noise, Rect(0, 0, 64, 48));
    EXPECT_TRUE(test::SameIn(copy, noise, Rect(0, 0, 64, 48)));

    // Stripes one pixel wide, black and white, become grey: every source pixel counts.
    TBitmap stripes(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) stripes.Row32(y)[x] = PixelOf(x % 2 ? 0xFFFFFF : 0);
    SmoothScaler half;
    half.SetSizes(64, 48, 32, 24);
    const TBitmap grey = Scaled(half, stripes, Rect(0, 0, 32, 24));
    for (int y = 0; y < 24; ++y)
        for (int x = 1; x < 31; ++x)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(Channel(grey.Row32(y)[x], c), 128, 2) << x << "," << y;
}

TEST(SmoothScaler, AnAreaScaledAloneEqualsThatAreaOfTheWhole) {
    for (const Sizes& s : kSizes) {
        SmoothScaler scaler;
        scaler.SetSizes(s.sw, s.sh, s.dw, s.dh);
        TBitmap before = test::Noise(s.sw, s.sh, 3);
        // A changed area of the source: what it affects, made again from the new
        // picture over the old result, equals the new picture scaled whole.
        const TRect changed = Intersect(Rect(s.sw / 3, s.sh / 4, s.sw / 3 + s.sw / 5 + 1, s.sh / 4 + s.sh / 6 + 1),
                                        Rect(0, 0, s.sw, s.sh));
        TBitmap after = before;
        for (int y = changed.Top; y < changed.Bottom; ++y)
            for (int x = changed.Left; x < changed.Right; ++x) after.Row32(y)[x] = PixelOf(0x00FF00);
        TBitmap out = Scaled(scaler, before, Rect(0, 0, s.dw, s.dh));
        const TRect affected = scaler.Affected(changed);
        ASSERT_FALSE(affected.Empty());
        scaler.Scale(after, affected, out.Row32(affected.Top) + affected.Left, out.StrideBytes());
        const TBitmap whole = Scaled(scaler, after, Rect(0, 0, s.dw, s.dh));
        EXPECT_TRUE(test::SameIn(out, whole, Rect(0, 0, s.dw, s.dh)))
            << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh;
        // And nothing outside it changed: a smaller affected area would miss pixels.
        const TBitmap old = Scaled(scaler, before, Rect(0, 0, s.dw, s.dh));
        for (int y = 0; y < s.dh; ++y)
            for (int x = 0; x < s.dw; ++x)
                if (!(x >= affected.Left && x < affected.Right && y >= affected.Top && y < affected.Bottom)) {
                    ASSERT_EQ(old.Row32(y)[x], whole.Row32(y)[x]) << x << "," << y;
                }
    }
}

TEST(SmoothScaler, AffectedAreasStayInsideAndFollowTheScale) {
    SmoothScaler scaler;
    scaler.SetSizes(1920, 1080, 480, 270);
    EXPECT_TRUE(scaler.Affected(TRect{}).Empty());
    EXPECT_TRUE(scaler.Affected(Rect(2000, 0, 2100, 10)).Empty()) << "off the source";
    EXPECT_EQ(scaler.Affected(Rect(0, 0, 1920, 1080)), Rect(0, 0, 480, 270));
    const TRect one = scaler.Affected(Rect(960, 540, 961, 541));
    EXPECT_GE(one.Left, 238);
    EXPECT_LE(one.Right, 242);
    EXPECT_GE(one.Top, 133);
    EXPECT_LE(one.Bottom, 137);
}

}  // namespace
}  // namespace saver
