// Backgrounds fitted and filled on the screens people have: the engine's screen
// against the same JPEG decoded whole and scaled here by a plain reference filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imaging/jpeg_decoder.h"
#include "saver/show_fixture.h"

namespace saver::test {
namespace {

// The picture decoded whole, in full colour.
TBitmap DecodedWhole(const std::vector<uint8_t>& jpeg) {
    JpegSettings settings;
    settings.NumOfColors = TNumOfColors::TrueColor;
    settings.Wide = true;
    TBitmap out;
    JpegDecoderState state;
    DecodeJpeg(jpeg.data(), jpeg.size(), settings, RowsDecoded(), out, state);
    return out;
}

// The reference: pixel (x, y) of src scaled to w x h. Reducing, the average of the
// source area that the pixel covers, weighted by the part of each source pixel in
// it; enlarging, bilinear between the four nearest pixels.
Pixel Reference(const TBitmap& src, int w, int h, int x, int y) {
    const double sx = static_cast<double>(src.Width()) / w, sy = static_cast<double>(src.Height()) / h;
    double sum[3] = {0, 0, 0}, total = 0;
    auto add = [&](int px, int py, double weight) {
        const Pixel p = src.PixelAt(std::clamp(px, 0, src.Width() - 1), std::clamp(py, 0, src.Height() - 1));
        for (int c = 0; c < 3; ++c) sum[c] += weight * ((p >> (8 * c)) & 0xFF);
        total += weight;
    };
    if (sx > 1 && sy > 1) {
        const double x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
        for (int py = static_cast<int>(y0); py < y1; ++py)
            for (int px = static_cast<int>(x0); px < x1; ++px) {
                const double wx = std::min<double>(x1, px + 1) - std::max<double>(x0, px);
                const double wy = std::min<double>(y1, py + 1) - std::max<double>(y0, py);
                if (wx > 0 && wy > 0) add(px, py, wx * wy);
            }
    } else {
        const double cx = std::max(0.0, (x + 0.5) * sx - 0.5), cy = std::max(0.0, (y + 0.5) * sy - 0.5);
        const int px = static_cast<int>(cx), py = static_cast<int>(cy);
        const double fx = cx - px, fy = cy - py;
        add(px, py, (1 - fx) * (1 - fy));
        add(px + 1, py, fx * (1 - fy));
        add(px, py + 1, (1 - fx) * fy);
        add(px + 1, py + 1, fx * fy);
    }
    Pixel out = 0;
    for (int c = 0; c < 3; ++c) out |= static_cast<Pixel>(std::lround(sum[c] / total)) << (8 * c);
    return out;
}

int Distance(Pixel a, Pixel b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int((a >> (8 * c)) & 0xFF) - int((b >> (8 * c)) & 0xFF)));
    return d;
}

TEST(FitAndFill, OnTheScreensPeopleHaveThePictureMatchesAReferenceScaling) {
    // A 4:3 photo on wide screens: fitted it meets the top and bottom with the colour
    // at both sides; filled it meets the sides and loses rows at the top and bottom.
    // 2000 x 1500 is reduced on the first three screens and enlarged on the last.
    const std::vector<uint8_t> jpeg = EncodeJpeg(PhotoPattern(2000, 1500, 7), JpegOptions().Quality(95));
    const TBitmap whole = DecodedWhole(jpeg);
    ASSERT_EQ(whole.Width(), 2000);
    constexpr Pixel kAround = 0x1E3250;  // BgColorR 0x1E, G 0x32, B 0x50
    struct Case {
        int width, height;
        bool fill;
        int shownWidth, shownHeight;  // the whole picture scaled
    } cases[] = {
        {1366, 768, false, 1024, 768},   {1920, 1080, false, 1440, 1080}, {2560, 1440, false, 1920, 1440},
        {3840, 2160, false, 2880, 2160}, {1366, 768, true, 1366, 1025},   {1920, 1080, true, 1920, 1440},
        {2560, 1440, true, 2560, 1920},  {3840, 2160, true, 3840, 2880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.fill ? " filled" : " fitted"));
        ShowRun s;
        s.NoStartup();
        BackgroundCase b;
        b.jpeg = jpeg;
        b.r = 0x1E, b.g = 0x32, b.b = 0x50;
        (c.fill ? b.filled : b.fitted) = true;
        s.AddBackgrounds({b});
        s.Show(c.width, c.height);
        ASSERT_TRUE(s.Errors().empty()) << s.Errors()[0];
        s.At(100);
        const TBitmap& screen = s.Screen();
        ASSERT_EQ(screen.Width(), c.width);

        // Where the picture lies: the colour around it exactly, up to its first column.
        const int left = (c.width - c.shownWidth) / 2, top = (c.height - c.shownHeight) / 2;
        const int firstX = std::max(left, 0), lastX = std::min(left + c.shownWidth, c.width) - 1;
        for (int y : {0, c.height / 2, c.height - 1}) {
            if (firstX > 0) {
                EXPECT_EQ(screen.PixelAt(firstX - 1, y), kAround) << "left of the picture, row " << y;
                EXPECT_EQ(screen.PixelAt(0, y), kAround);
            }
            if (lastX < c.width - 1) {
                EXPECT_EQ(screen.PixelAt(lastX + 1, y), kAround) << "right of the picture, row " << y;
                EXPECT_EQ(screen.PixelAt(c.width - 1, y), kAround);
            }
        }

        // The picture against the reference, on a grid of pixels.
        long long total = 0, count = 0, far = 0;
        for (int y = 0; y < c.height; y += 9)
            for (int x = firstX; x <= lastX; x += 9) {
                const int d =
                    Distance(screen.PixelAt(x, y), Reference(whole, c.shownWidth, c.shownHeight, x - left, y - top));
                total += d;
                far += d > 24;
                ++count;
            }
        const double mean = static_cast<double>(total) / count;
        EXPECT_LT(mean, 3.0) << "mean distance to the reference";
        EXPECT_LT(static_cast<double>(far) / count, 0.01) << "pixels far from the reference";
    }
}

}  // namespace
}  // namespace saver::test
