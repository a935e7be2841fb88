#include "imaging/jpg_img.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "imaging/picture_settings.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

using test::DirectParams;
using test::DirectResult;
using test::JpegOptions;

std::vector<uint8_t> Photo(int width, int height, const JpegOptions& options = {}, uint32_t seed = 1) {
    return test::EncodeJpeg(test::PhotoPattern(width, height, seed), options);
}

void Load(TJPEGImage& image, const std::vector<uint8_t>& bytes) {
    TMemoryStream stream(bytes);
    image.LoadFromData(&stream);
}

DirectResult Direct(const std::vector<uint8_t>& bytes, const DirectParams& params) {
    DirectResult out;
    test::DecodeDirect(bytes, params, out);
    EXPECT_EQ(out.error, "");
    return out;
}

// The bitmap holds what libjpeg delivered: indices and the colour map (or the grey
// ramp) in 8 bits, or the colour rows turned into B, G, R.
void ExpectSamePicture(const TBitmap& bitmap, const DirectResult& ref) {
    ASSERT_EQ(bitmap.Width(), ref.width);
    ASSERT_EQ(bitmap.Height(), ref.height);
    const size_t rowBytes = static_cast<size_t>(ref.width) * ref.components;
    if (ref.components == 1) {
        ASSERT_EQ(bitmap.Format(), PixelFormat::pf8bit);
        ASSERT_EQ(bitmap.Palette().size(), 256u);
        for (size_t i = 0; i < 256; ++i) {
            const Pixel expected = ref.colors.empty()      ? static_cast<Pixel>(i * 0x010101u)
                                   : i < ref.colors.size() ? ref.colors[i]
                                                           : 0;
            ASSERT_EQ(bitmap.Palette()[i], expected) << "entry " << i;
        }
        for (int y = 0; y < ref.height; ++y) {
            ASSERT_EQ(0, std::memcmp(bitmap.Row(y), ref.pixels.data() + y * rowBytes, rowBytes)) << "row " << y;
        }
    } else {
        ASSERT_EQ(bitmap.Format(), PixelFormat::pf24bit);
        for (int y = 0; y < ref.height; ++y) {
            const uint8_t* got = bitmap.Row(y);
            const uint8_t* want = ref.pixels.data() + y * rowBytes;
            for (int x = 0; x < ref.width; ++x) {
                ASSERT_EQ(got[3 * x + 0], want[3 * x + 2]) << x << "," << y;
                ASSERT_EQ(got[3 * x + 1], want[3 * x + 1]) << x << "," << y;
                ASSERT_EQ(got[3 * x + 2], want[3 * x + 0]) << x << "," << y;
            }
        }
    }
}

bool SameBitmap(const TBitmap& a, const TBitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Format() == b.Format() && a.Data() == b.Data() &&
           a.Palette() == b.Palette();
}

TEST(JpegImage, ConstructorSetsTheDefaults) {
    TJPEGImage image;
    EXPECT_EQ(image.NumOfColors(), TNumOfColors::_256);
    EXPECT_EQ(image.DCTMethod(), TDCTMethod::Integ);
    EXPECT_EQ(image.Dither(), TDither::FS);
    EXPECT_FALSE(image.FastProcessing());
    EXPECT_FALSE(image.GrayScale());
    EXPECT_FALSE(image.NoSmooth());
    EXPECT_FALSE(image.OnePass());
    EXPECT_EQ(image.FileName(), "");
    EXPECT_EQ(image.ProgressStep(), 10);
    EXPECT_FALSE(image.OnProgress);
    EXPECT_TRUE(image.Picture.Bitmap.Empty());
}

TEST(JpegImage, BooleansShareOneSetterByIndex) {
    const std::function<bool(const TJPEGImage&)> getters[] = {
        [](const TJPEGImage& i) { return i.FastProcessing(); },
        [](const TJPEGImage& i) { return i.GrayScale(); },
        [](const TJPEGImage& i) { return i.NoSmooth(); },
        [](const TJPEGImage& i) { return i.OnePass(); },
    };
    for (int index = 0; index < 4; ++index) {
        TJPEGImage image;
        image.SetOption(index, true);
        for (int other = 0; other < 4; ++other) {
            EXPECT_EQ(getters[other](image), other == index) << index << " " << other;
            EXPECT_EQ(image.Option(other), other == index);
        }
        image.SetOption(index, false);
        EXPECT_FALSE(getters[index](image));
    }
}

// The decoder's settings for each property combination: the parameters that libjpeg
// really ran with, the bitmap format, and the same pixels as libjpeg called directly
// with those parameters. The first four are the configurations the system uses.
struct SettingsCase {
    const char* name;
    std::function<void(TJPEGImage&)> set;
    DirectParams direct;
    PixelFormat format;
    TDither dither;  // as libjpeg reports it after starting
};

const SettingsCase kSettingsCases[] = {
    {"saver as laid out",
     [](TJPEGImage& i) { UseLayoutPictureSettings(i); },
     {true, 256, false, TDither::Ordered, TDCTMethod::FastInteg, false, false},
     PixelFormat::pf8bit,
     TDither::Ordered},
    {"saver on a true-colour display",
     [](TJPEGImage& i) {
         UseLayoutPictureSettings(i);
         i.SetNumOfColors(TNumOfColors::TrueColor);
     },
     {false, 256, false, TDither::Ordered, TDCTMethod::FastInteg, false, false},
     PixelFormat::pf24bit,
     TDither::Ordered},
    {"saver with Quality on a palette display",
     [](TJPEGImage& i) {
         UseLayoutPictureSettings(i);
         UseQualityPictureSettings(i);
     },
     {true, 256, false, TDither::FS, TDCTMethod::Integ, true, false},
     PixelFormat::pf8bit,
     TDither::FS},
    {"configuration picture",
     [](TJPEGImage&) {},
     {true, 256, true, TDither::FS, TDCTMethod::Integ, true, false},
     PixelFormat::pf8bit,
     TDither::FS},
    {"16 colours, floating point",
     [](TJPEGImage& i) {
         i.SetNumOfColors(TNumOfColors::_16);
         i.SetDCTMethod(TDCTMethod::FloatingPoint);
         i.SetDither(TDither::None);
     },
     {true, 16, true, TDither::None, TDCTMethod::FloatingPoint, true, false},
     PixelFormat::pf8bit,
     TDither::None},
    {"ordered dither in two passes becomes Floyd-Steinberg",
     [](TJPEGImage& i) { i.SetDither(TDither::Ordered); },
     {true, 256, true, TDither::Ordered, TDCTMethod::Integ, true, false},
     PixelFormat::pf8bit,
     TDither::FS},
    {"ordered dither in one pass, 16 colours",
     [](TJPEGImage& i) {
         i.SetNumOfColors(TNumOfColors::_16);
         i.SetDither(TDither::Ordered);
         i.SetOnePass(true);
     },
     {true, 16, false, TDither::Ordered, TDCTMethod::Integ, true, false},
     PixelFormat::pf8bit,
     TDither::Ordered},
    {"fast processing overrides DCT and dither",
     [](TJPEGImage& i) {
         i.SetDCTMethod(TDCTMethod::FloatingPoint);
         i.SetDither(TDither::FS);
         i.SetFastProcessing(true);
     },
     {true, 256, false, TDither::Ordered, TDCTMethod::FastInteg, false, false},
     PixelFormat::pf8bit,
     TDither::Ordered},
    {"grey levels reduced",
     [](TJPEGImage& i) { i.SetGrayScale(true); },
     {true, 256, true, TDither::FS, TDCTMethod::Integ, true, true},
     PixelFormat::pf8bit,
     TDither::FS},
    {"grey levels in full",
     [](TJPEGImage& i) {
         i.SetNumOfColors(TNumOfColors::TrueColor);
         i.SetGrayScale(true);
     },
     {false, 256, true, TDither::FS, TDCTMethod::Integ, true, true},
     PixelFormat::pf8bit,
     TDither::FS},
    {"full colour, no smoothing",
     [](TJPEGImage& i) {
         i.SetNumOfColors(TNumOfColors::TrueColor);
         i.SetNoSmooth(true);
     },
     {false, 256, true, TDither::FS, TDCTMethod::Integ, false, false},
     PixelFormat::pf24bit,
     TDither::FS},
};

TEST(JpegImage, DecodesAsLibjpegWithTheSameParameters) {
    // Odd sizes and subsampled colour planes, where upsampling and padding matter.
    const std::vector<uint8_t> pictures[] = {
        Photo(61, 47),
        Photo(40, 33, JpegOptions().Quality(80).Progressive()),
        Photo(50, 30, JpegOptions().Quality(95).FullColourPlanes().RestartEvery(1)),
    };
    for (const SettingsCase& c : kSettingsCases) {
        for (size_t p = 0; p < std::size(pictures); ++p) {
            SCOPED_TRACE(std::string(c.name) + ", picture " + std::to_string(p));
            TJPEGImage image;
            c.set(image);  // an empty control only stores
            Load(image, pictures[p]);
            const DirectResult ref = Direct(pictures[p], c.direct);
            ASSERT_EQ(image.Picture.Bitmap.Format(), c.format);
            ExpectSamePicture(image.Picture.Bitmap, ref);

            const JpegDecoderState& s = image.DecoderState();
            EXPECT_TRUE(s.Started);
            EXPECT_EQ(s.QuantizeColors, c.direct.quantize);
            if (c.direct.quantize) {
                EXPECT_EQ(s.DesiredColors, c.direct.colors);
                EXPECT_EQ(s.ActualColors, static_cast<int>(ref.colors.size()));
                // Grey output is always reduced in one pass.
                EXPECT_EQ(s.TwoPassQuantize, c.direct.twoPass && !c.direct.grey);
                EXPECT_EQ(s.Dither, c.dither);
            }
            EXPECT_EQ(s.DCTMethod, c.direct.dct);
            EXPECT_EQ(s.FancyUpsampling, c.direct.fancyUpsampling);
            EXPECT_EQ(s.GreyOutput, c.direct.grey);
        }
    }
}

TEST(JpegImage, FormLoadingSettersOnlyStore) {
    const std::vector<uint8_t> bytes = Photo(16, 16);
    TJPEGImage image;
    Load(image, bytes);
    ASSERT_EQ(image.Picture.Bitmap.Format(), PixelFormat::pf8bit);
    image.SetLoading(true);
    image.SetNumOfColors(TNumOfColors::TrueColor);
    EXPECT_EQ(image.NumOfColors(), TNumOfColors::TrueColor);
    EXPECT_EQ(image.Picture.Bitmap.Format(), PixelFormat::pf8bit);
    image.SetLoading(false);
    image.SetNoSmooth(false);
    EXPECT_EQ(image.Picture.Bitmap.Format(), PixelFormat::pf24bit);
}

TEST(JpegImage, SettersOnAnEmptyControlChangeNothing) {
    const std::function<void(TJPEGImage&)> setters[] = {
        [](TJPEGImage& i) { i.SetNumOfColors(TNumOfColors::TrueColor); },
        [](TJPEGImage& i) { i.SetDCTMethod(TDCTMethod::FloatingPoint); },
        [](TJPEGImage& i) { i.SetDither(TDither::Ordered); },
        [](TJPEGImage& i) { i.SetFastProcessing(true); },
        [](TJPEGImage& i) { i.SetGrayScale(true); },
        [](TJPEGImage& i) { i.SetNoSmooth(true); },
        [](TJPEGImage& i) { i.SetOnePass(true); },
        [](TJPEGImage& i) { i.SetProgressStep(5); },
        [](TJPEGImage& i) { i.SetFileName(""); },
        [](TJPEGImage& i) { i.LoadFromData(nullptr); },
        [](TJPEGImage& i) { i.Decode(); },
    };
    for (size_t k = 0; k < std::size(setters); ++k) {
        SCOPED_TRACE(k);
        TJPEGImage image;
        int events = 0;
        image.OnProgress = [&](TJPEGImage&) { ++events; };
        EXPECT_NO_THROW(setters[k](image));
        EXPECT_TRUE(image.Picture.Bitmap.Empty());
        EXPECT_FALSE(image.DecoderState().Started);
        EXPECT_EQ(events, 0);
    }
}

TEST(JpegImage, LoadFromDataTakesTheWholeStreamWhateverItsPosition) {
    const std::vector<uint8_t> bytes = Photo(24, 20);
    TJPEGImage reference;
    Load(reference, bytes);
    for (const int64_t position : {int64_t{0}, int64_t{100}, static_cast<int64_t>(bytes.size())}) {
        SCOPED_TRACE(position);
        TMemoryStream stream(bytes);
        stream.SetPosition(position);
        TJPEGImage image;
        image.LoadFromData(&stream);
        EXPECT_TRUE(SameBitmap(image.Picture.Bitmap, reference.Picture.Bitmap));
    }
}

TEST(JpegImage, NoStreamEmptiesTheData) {
    TJPEGImage image;
    Load(image, Photo(16, 8));
    image.LoadFromData(nullptr);
    image.SetNumOfColors(TNumOfColors::TrueColor);
    // Still the picture decoded before: nothing was decoded again.
    EXPECT_EQ(image.Picture.Bitmap.Format(), PixelFormat::pf8bit);
}

TEST(JpegImage, CommentMarkerChangesNothing) {
    const TBitmap pattern = test::PhotoPattern(33, 21);
    const std::vector<uint8_t> plain = test::EncodeJpeg(pattern);
    const std::vector<uint8_t> commented = test::EncodeJpeg(pattern, JpegOptions().Comment(std::string(10000, 'c')));
    ASSERT_GT(commented.size(), plain.size() + 10000);
    for (const TNumOfColors colors : {TNumOfColors::_256, TNumOfColors::TrueColor}) {
        TJPEGImage a, b;
        a.SetNumOfColors(colors);
        b.SetNumOfColors(colors);
        Load(a, plain);
        Load(b, commented);
        EXPECT_TRUE(SameBitmap(a.Picture.Bitmap, b.Picture.Bitmap));
    }
}

TEST(JpegImage, GreyPictureInTrueColorGivesEightBitsWithGreyTable) {
    const std::vector<uint8_t> bytes = Photo(29, 18, JpegOptions().Grey());
    TJPEGImage image;
    image.SetNumOfColors(TNumOfColors::TrueColor);
    Load(image, bytes);
    ASSERT_EQ(image.Picture.Bitmap.Format(), PixelFormat::pf8bit);
    EXPECT_TRUE(image.DecoderState().GreyOutput);
    EXPECT_FALSE(image.DecoderState().QuantizeColors);
    ExpectSamePicture(image.Picture.Bitmap, Direct(bytes, DirectParams{false}));
    EXPECT_EQ(image.Picture.Bitmap.Palette()[0], 0x000000u);
    EXPECT_EQ(image.Picture.Bitmap.Palette()[128], 0x808080u);
    EXPECT_EQ(image.Picture.Bitmap.Palette()[255], 0xFFFFFFu);
}

TEST(JpegImage, ProgressFiresAtNewMultiplesOfTheStep) {
    struct Case {
        int height;
        int step;
        bool fast;  // merged upsampling hands rows over two at a time
        int events;
    };
    const Case cases[] = {
        {7, 10, false, 1},  {7, 10, true, 1},   {20, 10, false, 10}, {20, 10, true, 10},
        {20, 25, false, 4}, {20, 30, true, 3},  {7, 1, false, 7},    {7, 0, true, 7},
        {1, 10, false, 1},  {3, 200, false, 1}, {200, 10, true, 10}, {199, 1, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " rows, step " + std::to_string(c.step));
        TJPEGImage image;
        image.SetFastProcessing(c.fast);
        image.SetProgressStep(c.step);
        int events = 0;
        image.OnProgress = [&](TJPEGImage& sender) {
            EXPECT_EQ(&sender, &image);
            ++events;
        };
        Load(image, Photo(16, c.height));
        EXPECT_EQ(events, c.events);
    }
}

TEST(JpegImage, ProgressStepIsKeptBetweenOneAndHundred) {
    TJPEGImage image;
    for (const auto& [set, kept] : {std::pair{0, 1}, {-5, 1}, {1, 1}, {55, 55}, {100, 100}, {101, 100}}) {
        image.SetProgressStep(set);
        EXPECT_EQ(image.ProgressStep(), kept);
    }
}

// A failed decode raises and leaves the picture of the decode before.
void ExpectFailureKeepsPicture(const std::vector<uint8_t>& bad, const std::string& message,
                               const std::function<void(TJPEGImage&)>& set = {}) {
    TJPEGImage image;
    if (set) set(image);
    Load(image, Photo(20, 12));
    const TBitmap before = image.Picture.Bitmap;
    ASSERT_FALSE(before.Empty());
    try {
        Load(image, bad);
        ADD_FAILURE() << "no error";
    } catch (const EJPEGException& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_TRUE(SameBitmap(image.Picture.Bitmap, before));
}

TEST(JpegImage, RepairedDataGivesWarningsAndKeepsThePicture) {
    const std::vector<uint8_t> good = Photo(48, 64, JpegOptions().RestartEvery(1));
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() * 6 / 10));
    const std::vector<uint8_t> damaged = test::WithWrongRestartMarker(good);
    for (const auto* bytes : {&truncated, &damaged}) {
        // libjpeg itself decodes these to the end, counting warnings.
        const DirectResult ref = Direct(*bytes, {});
        EXPECT_GT(ref.warnings, 0);
        ExpectFailureKeepsPicture(*bytes, "There are warnings");
        ExpectFailureKeepsPicture(*bytes, "There are warnings",
                                  [](TJPEGImage& i) { i.SetNumOfColors(TNumOfColors::TrueColor); });
    }
}

TEST(JpegImage, BadDataGivesLibjpegsMessageAndKeepsThePicture) {
    const std::vector<uint8_t> good = Photo(20, 20);
    const std::vector<uint8_t> text = {'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd'};
    const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 100);
    const std::vector<uint8_t> startOnly = {0xFF, 0xD8};
    // Cut inside a comment: the skip runs past the end of the data.
    const std::vector<uint8_t> commented =
        test::EncodeJpeg(test::PhotoPattern(8, 8), JpegOptions().Comment(std::string(3000, 'c')));
    const std::vector<uint8_t> cutInComment(commented.begin(), commented.begin() + 1500);
    ExpectFailureKeepsPicture(text, "Not a JPEG file: starts with 0x48 0x65");
    for (const auto* bytes : {&headerOnly, &startOnly, &cutInComment}) {
        DirectResult ref;
        test::DecodeDirect(*bytes, {}, ref);
        ASSERT_NE(ref.error, "");
        ExpectFailureKeepsPicture(*bytes, ref.error);
    }
}

TEST(JpegImage, CmykPictureIsRejected) {
    const std::vector<uint8_t> cmyk = Photo(20, 20, JpegOptions().Cmyk());
    for (const TNumOfColors colors : {TNumOfColors::_256, TNumOfColors::TrueColor}) {
        ExpectFailureKeepsPicture(cmyk, "JPEG output must be grayscale or RGB",
                                  [=](TJPEGImage& i) { i.SetNumOfColors(colors); });
    }
    // Asked for grey, libjpeg itself refuses the conversion.
    ExpectFailureKeepsPicture(cmyk, "Unsupported color conversion request",
                              [](TJPEGImage& i) { i.SetGrayScale(true); });
}

TEST(JpegImage, PictureTooLargeToHoldIsRefusedBeforeDecoding) {
    const std::vector<uint8_t> small = Photo(16, 16);
    ExpectFailureKeepsPicture(test::WithClaimedSize(small, 60000, 60000),
                              "JPEG image too large to decode: 60000 x 60000 pixels");
    ExpectFailureKeepsPicture(test::WithClaimedSize(small, 8193, 8192),
                              "JPEG image too large to decode: 8193 x 8192 pixels");
    // A picture at the limit is decoded, also in a 32-bit process (here from too
    // little data, so it ends in warnings).
    ExpectFailureKeepsPicture(test::WithClaimedSize(small, 8192, 8192), "There are warnings", [](TJPEGImage& i) {
        i.SetNumOfColors(TNumOfColors::TrueColor);
        i.SetFastProcessing(true);
    });
}

TEST(JpegImage, FileNameLoadsTheWholeFile) {
    test::TempDir dir;
    const std::vector<uint8_t> bytes = Photo(30, 10);
    const std::string path = dir.File("picture.jpg");
    WriteWholeFile(path, bytes);
    TJPEGImage byName, byStream;
    byName.SetFileName(path);
    Load(byStream, bytes);
    EXPECT_EQ(byName.FileName(), path);
    EXPECT_TRUE(SameBitmap(byName.Picture.Bitmap, byStream.Picture.Bitmap));

    // An empty name empties the data: a later setter decodes nothing.
    byName.SetFileName("");
    byName.SetNumOfColors(TNumOfColors::TrueColor);
    EXPECT_EQ(byName.Picture.Bitmap.Format(), PixelFormat::pf8bit);
}

TEST(JpegImage, MissingFileGivesCannotOpenAndKeepsTheData) {
    test::TempDir dir;
    const std::string missing = dir.File("missing.jpg");
    TJPEGImage image;
    Load(image, Photo(30, 10));
    try {
        image.SetFileName(missing);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + missing);
    }
    // The data are those loaded before: a setter decodes them again.
    image.SetNumOfColors(TNumOfColors::TrueColor);
    EXPECT_EQ(image.Picture.Bitmap.Format(), PixelFormat::pf24bit);
    EXPECT_EQ(image.Picture.Bitmap.Width(), 30);
}

TEST(JpegImage, ErrorInProgressHandlerReachesTheCallerAndKeepsThePicture) {
    TJPEGImage image;
    Load(image, Photo(20, 12));
    const TBitmap before = image.Picture.Bitmap;
    image.OnProgress = [](TJPEGImage&) { throw Exception("stop"); };
    EXPECT_THROW(Load(image, Photo(40, 30)), Exception);
    EXPECT_TRUE(SameBitmap(image.Picture.Bitmap, before));
}

TEST(JpegImage, ProgressHandlerMayLoadOtherData) {
    const std::vector<uint8_t> outer = Photo(40, 30), inner = Photo(10, 8, {}, 7);
    TJPEGImage image;
    bool reloaded = false;
    image.OnProgress = [&](TJPEGImage& sender) {
        if (reloaded) return;
        reloaded = true;
        Load(sender, inner);
    };
    Load(image, outer);
    // The running decode finished from its own bytes.
    EXPECT_EQ(image.Picture.Bitmap.Width(), 40);
    image.OnProgress = nullptr;
    image.Decode();
    EXPECT_EQ(image.Picture.Bitmap.Width(), 10);
}

}  // namespace
}  // namespace saver

namespace saver {
namespace {

// Wide changes only how full colour is laid out: the same colours, in 32-bit pixels
// whose unused byte is 0. Reduced colours and grey pictures stay 8 bits a pixel.
TEST(JpegDecoder, WideGivesTheSameColoursInThirtyTwoBits) {
    const struct {
        const char* name;
        std::vector<uint8_t> jpeg;
        TNumOfColors colors;
        PixelFormat wide;
    } cases[] = {
        {"full colour", Photo(37, 21), TNumOfColors::TrueColor, PixelFormat::pf32bit},
        {"progressive", Photo(37, 21, JpegOptions().Progressive()), TNumOfColors::TrueColor, PixelFormat::pf32bit},
        {"256 colours", Photo(37, 21), TNumOfColors::_256, PixelFormat::pf8bit},
        {"grey", Photo(37, 21, JpegOptions().Grey()), TNumOfColors::TrueColor, PixelFormat::pf8bit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegSettings narrow;
        narrow.NumOfColors = c.colors;
        JpegSettings wide = narrow;
        wide.Wide = true;
        TBitmap a, b;
        JpegDecoderState state;
        ASSERT_EQ(DecodeJpeg(c.jpeg.data(), c.jpeg.size(), narrow, RowsDecoded(), a, state), 0);
        ASSERT_EQ(DecodeJpeg(c.jpeg.data(), c.jpeg.size(), wide, RowsDecoded(), b, state), 0);
        ASSERT_EQ(b.Format(), c.wide);
        ASSERT_EQ(b.Width(), a.Width());
        ASSERT_EQ(b.Height(), a.Height());
        int differing = 0, unusedSet = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                differing += a.PixelAt(x, y) != b.PixelAt(x, y);
                if (c.wide == PixelFormat::pf32bit) unusedSet += (b.Row32(y)[x] & ~kColorBits) != 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(unusedSet, 0);
    }
}

}  // namespace
}  // namespace saver
