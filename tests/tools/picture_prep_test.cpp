// Pictures made ready at packing time: what is kept, turned, converted, scaled and
// refused.
#include "pictures/picture_prep.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <string>
#include <vector>

#include "support/jpeg_fixture.h"

namespace saver::pictures {
namespace {

using test::EncodeJpeg;
using test::JpegOptions;

// What libjpeg reads from a prepared picture's header.
struct Header {
    // The tables below and ReadHeader fill a Header by position, so the order of these members has
    // to stay.
    int width = 0, height = 0, components = 0, precision = 0;
    bool progressive = false;
};

// Reads the header alone and decodes no scan. libjpeg's standard error manager ends the process on
// a fatal error, so bytes that are no JPEG would stop the whole test program instead of failing
// one test; the callers pass only what PreparePicture has returned from.
Header ReadHeader(const std::vector<uint8_t>& jpeg) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    Header h{int(cinfo.image_width), int(cinfo.image_height), cinfo.num_components, cinfo.data_precision,
             cinfo.progressive_mode != 0};
    jpeg_destroy_decompress(&cinfo);
    return h;
}

// The colour at (x, y) of a decoded JPEG, as 0xRRGGBB.
uint32_t ColourAt(const std::vector<uint8_t>& jpeg, int x, int y) {
    test::DirectResult out;
    test::DecodeDirect(jpeg, {}, out);
    // Rows lie one after another without padding: in a picture 48 wide with 3 components, (24, 56)
    // is at (56 * 48 + 24) * 3 = 8136.
    const uint8_t* p = &out.pixels[(size_t(y) * out.width + x) * out.components];
    return out.components == 1 ? uint32_t(p[0]) * 0x010101 : uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
}

// Allows each channel to be off by up to 40, as JPEG is lossy: 0xF01020 is near 0xFF0000 (15, 16
// and 32 apart), while 0xD00000 is not (red is 47 off).
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 40) return false;
    return true;
}

// Whether the channel at shift is brighter than the other two by a wide margin.
bool Dominant(uint32_t colour, int shift) {
    // Shift 16 picks red, 8 green and 0 blue. For 0xC83C32 and shift 16, red 200 reaches both 60 +
    // 80 and 50 + 80; for 0xC88C32 green asks for 140 + 80 = 220, so red does not dominate.
    const int c = int(colour >> shift & 0xFF);
    for (int other = 0; other < 24; other += 8)
        if (other != shift && c < int(colour >> other & 0xFF) + 80) return false;
    return true;
}

// A picture with a red left half and a blue right half (24-bit, blue-green-red bytes).
TBitmap Halves(int w, int h) {
    TBitmap b(w, h, PixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.Row(y) + 3 * x;
            // At width 64, columns 0 to 31 are red and 32 to 63 blue; an odd width gives its
            // middle column to blue.
            p[0] = x < w / 2 ? 0 : 255, p[1] = 0, p[2] = x < w / 2 ? 255 : 0;
        }
    return b;
}

// The rows hold both edges of the range: 1 and 16384 are accepted, 0 and 16385 refused. A sign, a
// space inside a number, a missing side or a word other than "fill" is refused too.
TEST(ParseFit, SizesAndFill) {
    const struct {
        const char* text;
        bool ok;
        Fit fit;
    } cases[] = {
        {"1920x1080", true, {1920, 1080, false}},
        {"640x480 fill", true, {640, 480, true}},
        {"1x1", true, {1, 1, false}},
        {"16384x16384", true, {16384, 16384, false}},
        {"16385x10", false, {}},
        {"0x10", false, {}},
        {"1920", false, {}},
        {"x1080", false, {}},
        {"1920x", false, {}},
        {"1920x1080 crop", false, {}},
        {"-5x10", false, {}},
        {"19 20x10", false, {}},
    };
    for (const auto& c : cases) {
        Fit fit;
        EXPECT_EQ(ParseFit(c.text, fit), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(fit.width, c.fit.width) << c.text;
        EXPECT_EQ(fit.height, c.fit.height) << c.text;
        EXPECT_EQ(fit.fill, c.fit.fill) << c.text;
    }
}

TEST(PreparePicture, KeepsAJpegThatNeedsNothingByteForByte) {
    // The pictures are exactly as large as the fit, so the limit itself counts as fitting.
    // Orientation 1 means already upright, so the mark alone is no reason to encode again.
    const std::vector<std::vector<uint8_t>> kept = {
        EncodeJpeg(Halves(64, 48)), EncodeJpeg(Halves(64, 48), JpegOptions().Grey()),
        EncodeJpeg(Halves(64, 48), JpegOptions().Progressive()), test::WithOrientation(EncodeJpeg(Halves(64, 48)), 1)};
    for (const auto& jpeg : kept) {
        std::vector<uint8_t> bytes = jpeg;
        EXPECT_FALSE(PreparePicture(bytes, Fit{64, 48, false}).changed);
        EXPECT_EQ(bytes, jpeg);
    }
}

TEST(PreparePicture, TurnsConvertsAndScales) {
    // An empty Fit sets no limit, as the 64x48 rows show. Within 200x200, 400x300 is scaled by
    // 200/400 to 200x150; with fill it is scaled by the larger 200/300, to about 267x200, and the
    // sides are cut off. Turning comes before fitting: orientation 8 makes 400x300 into 300x400,
    // which 300/400 brings to 225x300.
    const struct {
        const char* what;
        std::vector<uint8_t> input;
        Fit fit;
        Header expected;
        const char* says;
    } cases[] = {
        {"orientation 6",
         test::WithOrientation(EncodeJpeg(Halves(64, 48)), 6),
         {},
         {48, 64, 3, 8, false},
         "turned upright (orientation 6)"},
        {"orientation 3",
         test::WithOrientation(EncodeJpeg(Halves(64, 48)), 3),
         {},
         {64, 48, 3, 8, false},
         "turned upright (orientation 3)"},
        {"CMYK", EncodeJpeg(Halves(64, 48), JpegOptions().AdobeCmyk()), {}, {64, 48, 3, 8, false}, "CMYK to RGB"},
        {"12-bit", test::TwelveBitGrey(Halves(64, 48)), {}, {64, 48, 1, 8, false}, "12-bit to 8-bit"},
        {"larger than the fit",
         EncodeJpeg(Halves(400, 300)),
         {200, 200, false},
         {200, 150, 3, 8, false},
         "400x300 to 200x150"},
        {"fill crops the middle",
         EncodeJpeg(Halves(400, 300)),
         {200, 200, true},
         {200, 200, 3, 8, false},
         "400x300 to 200x200"},
        {"bytes after its end, fitted",
         [] {
             // The end marker is not last here, so a check for a cut file that looked only at the
             // final bytes would refuse a whole picture.
             std::vector<uint8_t> trailed = EncodeJpeg(Halves(400, 300));
             for (const char c : std::string("camera trailer")) trailed.push_back(uint8_t(c));
             return trailed;
         }(),
         {200, 200, false},
         {200, 150, 3, 8, false},
         "400x300 to 200x150"},
        {"turned, then fitted",
         test::WithOrientation(EncodeJpeg(Halves(400, 300)), 8),
         {300, 300, false},
         {225, 300, 3, 8, false},
         "300x400 to 225x300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.input;
        const Prepared prepared = PreparePicture(bytes, c.fit);
        EXPECT_TRUE(prepared.changed);
        EXPECT_NE(prepared.what.find(c.says), std::string::npos) << prepared.what;
        const Header h = ReadHeader(bytes);
        EXPECT_EQ(h.width, c.expected.width);
        EXPECT_EQ(h.height, c.expected.height);
        EXPECT_EQ(h.components, c.expected.components);
        EXPECT_EQ(h.precision, 8);
        EXPECT_FALSE(h.progressive);
    }
}

TEST(PreparePicture, NeverScalesUp) {
    std::vector<uint8_t> bytes = test::WithOrientation(EncodeJpeg(Halves(64, 48)), 6);
    // Both limits exceed the picture and fill is set, yet the only change in size is the turn from
    // 64x48 to 48x64.
    PreparePicture(bytes, Fit{1920, 1080, true});
    const Header h = ReadHeader(bytes);
    EXPECT_EQ(h.width, 48);
    EXPECT_EQ(h.height, 64);
}

TEST(PreparePicture, TheColoursStayWhereTheyBelong) {
    // Orientation 6: the stored left (red) half is shown on top.
    std::vector<uint8_t> turned = test::WithOrientation(EncodeJpeg(Halves(64, 48)), 6);
    PreparePicture(turned, Fit{});
    // Turned, the picture is 48x64 with its colour edge at row 32, so rows 8 and 56 lie well
    // inside the halves, away from the blur that JPEG leaves at an edge.
    EXPECT_TRUE(Near(ColourAt(turned, 24, 8), 0xFF0000));
    EXPECT_TRUE(Near(ColourAt(turned, 24, 56), 0x0000FF));
    // CMYK: red stays red and blue blue, as far as a print profile's gamut goes.
    std::vector<uint8_t> cmyk = EncodeJpeg(Halves(64, 48), JpegOptions().AdobeCmyk());
    PreparePicture(cmyk, Fit{});
    EXPECT_TRUE(Dominant(ColourAt(cmyk, 8, 24), 16)) << std::hex << ColourAt(cmyk, 8, 24);
    EXPECT_TRUE(Dominant(ColourAt(cmyk, 56, 24), 0)) << std::hex << ColourAt(cmyk, 56, 24);
}

TEST(PreparePicture, RefusesWhatTheEngineCannotShow) {
    // Already within the fit, so nothing asks for scaling: the damage has to be found even in a
    // picture that would otherwise be kept as it is.
    const std::vector<uint8_t> jpeg = EncodeJpeg(test::PhotoPattern(64, 48));
    // Larger than the fit below, so that libvips scales them.
    const std::vector<uint8_t> big = EncodeJpeg(test::PhotoPattern(400, 300));
    const std::vector<uint8_t> progressive = EncodeJpeg(test::PhotoPattern(400, 300), JpegOptions().Progressive());
    const auto first = [](const std::vector<uint8_t>& bytes, size_t n) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n));
    };
    // A JPEG's end marker is two bytes, FF D9, so taking off the last two leaves the scan data
    // whole and only the marker missing.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"a JPEG cut short", first(jpeg, jpeg.size() / 2), "the JPEG is cut short or damaged"},
        {"a large JPEG cut short", first(big, big.size() / 2), "the JPEG is cut short"},
        {"a large JPEG without its end marker", first(big, big.size() - 2), "the JPEG is cut short"},
        {"a progressive JPEG cut after some of its scans", first(progressive, progressive.size() * 3 / 4),
         "the JPEG is cut short"},
        {"a JPEG cut before its scan", first(big, 200), "the JPEG is cut short"},
        {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, "not a picture that mksaver can read"},
        {"empty", std::vector<uint8_t>{}, "not a picture that mksaver can read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = c.bytes;
        try {
            PreparePicture(bytes, Fit{200, 200, false});
            ADD_FAILURE() << "prepared";
        } catch (const EPictureError& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
        // A refusal must leave the caller's vector as it was, though a successful call may replace
        // its content.
        EXPECT_EQ(bytes, c.bytes);
    }
}

}  // namespace
}  // namespace saver::pictures
