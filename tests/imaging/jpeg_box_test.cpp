// Decoding into a box: the sizes shown, full colour whatever the picture, and a
// picture that would be too large to show refused before anything is decoded.
#include <gtest/gtest.h>

#include "imaging/jpeg_decoder.h"
#include "support/jpeg_fixture.h"

namespace saver::test {
namespace {

// Fitting inside takes the smaller of the two scales and covering the larger. For 4000 x 3000 in
// 1920 x 1080 these are 0.36, giving 1440 x 1080, and 0.48, giving 1920 x 1440. The other side is
// rounded to the nearest pixel, 607.5 to 608, and never drops below 1, as 10000 x 1 shows.
TEST(JpegBox, ShownSizesKeepTheProportionsAndMeetTheBox) {
    struct Case {
        int width, height, boxWidth, boxHeight;
        bool cover;
        int shownWidth, shownHeight;
    } cases[] = {
        {4000, 3000, 1920, 1080, false, 1440, 1080}, {4000, 3000, 1920, 1080, true, 1920, 1440},
        {1080, 1920, 1920, 1080, false, 608, 1080},  {1080, 1920, 1920, 1080, true, 1920, 3413},
        {1920, 1080, 1920, 1080, false, 1920, 1080}, {1920, 1080, 1920, 1080, true, 1920, 1080},
        {5640, 3172, 1366, 768, false, 1366, 768},   {300, 100, 1024, 768, false, 1024, 341},
        {10000, 1, 640, 480, false, 640, 1},         {1, 10000, 640, 480, true, 640, 6400000},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        ShownSize(c.width, c.height, c.boxWidth, c.boxHeight, c.cover, w, h);
        EXPECT_EQ(w, c.shownWidth) << c.width << "x" << c.height << (c.cover ? " covering " : " inside ") << c.boxWidth;
        EXPECT_EQ(h, c.shownHeight) << c.width << "x" << c.height << (c.cover ? " covering " : " inside ")
                                    << c.boxWidth;
    }
}

// Inside the box the output has the size shown: 800 x 600 in 320 x 200 gives 266.7, so 267 x 200.
// When covering, the output has the size of the box, although the picture at that scale would be
// 320 x 240.
TEST(JpegBox, APictureComesOutAtTheSizeShownInFullColour) {
    struct Case {
        JpegOptions options;
        int width, height, boxWidth, boxHeight;
        bool cover;
        int outWidth, outHeight;
    } cases[] = {
        {JpegOptions(), 800, 600, 320, 200, false, 267, 200},
        {JpegOptions(), 800, 600, 320, 200, true, 320, 200},
        {JpegOptions().Grey(), 800, 600, 320, 200, false, 267, 200},
        {JpegOptions().Progressive(), 600, 800, 320, 200, true, 320, 200},
        {JpegOptions(), 64, 48, 640, 480, false, 640, 480},
        {JpegOptions(), 64, 48, 1, 1, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " + std::to_string(c.boxWidth) +
                     "x" + std::to_string(c.boxHeight) + (c.cover ? " covering" : " inside"));
        const std::vector<uint8_t> jpeg = EncodeJpeg(PhotoPattern(c.width, c.height), c.options);
        JpegSettings settings;  // 256 colours by default: a box still gives full colour
        settings.BoxWidth = c.boxWidth;
        settings.BoxHeight = c.boxHeight;
        settings.Cover = c.cover;
        TBitmap out;
        JpegDecoderState state;
        EXPECT_EQ(DecodeJpeg(jpeg.data(), jpeg.size(), settings, RowsDecoded(), out, state), 0);
        EXPECT_EQ(out.Width(), c.outWidth);
        EXPECT_EQ(out.Height(), c.outHeight);
        EXPECT_EQ(out.Format(), PixelFormat::pf32bit);
        // Reduced in the decoder, to no less than the size shown; enlarged after it.
        if (2 * c.outWidth <= c.width) {
            // For 800 shown as 267 the limit is 400 + 267 = 667, so decoding at the full width
            // would fail. The check is skipped when the size shown is more than half the width, as
            // with 600 shown as 320.
            EXPECT_LT(state.Width, c.width / 2 + c.outWidth);
        }
        // The smaller of the two widths is used because a picture to be enlarged, such as 64 shown
        // as 640, cannot be decoded any wider than it is.
        EXPECT_GE(state.Width, std::min(c.width, c.outWidth));
    }
}

TEST(JpegBox, APictureTooLargeToShowIsRefused) {
    // 4000 x 2 covering 1920 x 1080 would be 2160000 x 1080 pixels.
    const std::vector<uint8_t> jpeg = EncodeJpeg(PhotoPattern(4000, 2));
    JpegSettings settings;
    settings.BoxWidth = 1920;
    settings.BoxHeight = 1080;
    // Covering is what makes the size excessive; fitted inside the same box, this picture would be
    // only 1920 x 1.
    settings.Cover = true;
    TBitmap out;
    JpegDecoderState state;
    EXPECT_THROW(DecodeJpeg(jpeg.data(), jpeg.size(), settings, RowsDecoded(), out, state), EJPEGException);
    // The exception alone would not show when the refusal came; this flag shows that decoding had
    // not started.
    EXPECT_FALSE(state.Started);
}

}  // namespace
}  // namespace saver::test
