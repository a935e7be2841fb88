/*
 * Makes JPEG test data by running libjpeg's compressor on bitmaps, by patching the bytes of
 * finished files and, for 12-bit samples, by writing the stream by hand; it also decodes with
 * libjpeg directly to give a reference. EncodeJpeg and DecodeDirect own the libjpeg object and its
 * error manager and hand them to RunEncoder and RunDirect, which set the jump target and make the
 * calls that can fail. A fatal error comes back from those as false; the outer function then
 * destroys the object and passes the message on, as an exception or in DirectResult::error.
 */
#include "support/jpeg_fixture.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <jerror.h>

#include "imaging/jpeg_error.h"

namespace saver::test {

namespace {

// Limits the value before rounding, because a float outside 0 to 255 would not survive the cast:
// -3.2 gives 0 and 300 gives 255.
uint8_t Clamp(float v) { return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v)))); }

// Picture rows as libjpeg's input: R, G, B; grey; or C, M, Y, K.
std::vector<uint8_t> InputRows(const TBitmap& picture, int components) {
    const int w = picture.Width();
    std::vector<uint8_t> out(static_cast<size_t>(w) * picture.Height() * components);
    uint8_t* dst = out.data();
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.Row(y);
        for (int x = 0; x < w; ++x) {
            uint32_t b, g, r;
            if (picture.Format() == PixelFormat::pf8bit) {
                const Pixel p = picture.Palette()[row[x]];
                b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
            } else {
                // Pixels lie in memory as B, G, R. Formats other than 8 and 24 bits are read as
                // four bytes a pixel, with the fourth ignored.
                const uint8_t* px = row + x * (picture.Format() == PixelFormat::pf24bit ? 3 : 4);
                b = px[0], g = px[1], r = px[2];
            }
            // The grey weights add up to 256, so the shift by 8 brings white back to exactly 255.
            if (components == 1) {
                *dst++ = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
            } else if (components == 3) {
                *dst++ = static_cast<uint8_t>(r), *dst++ = static_cast<uint8_t>(g), *dst++ = static_cast<uint8_t>(b);
            } else {
                // Black takes the part that all three inks share, so the strongest channel gets no
                // ink and no difference falls below zero. For R, G, B of 200, 100, 50, K is 55 and
                // C, M, Y are 0, 100, 150.
                const uint32_t k = 255 - std::max({r, g, b});
                *dst++ = static_cast<uint8_t>(255 - r - k), *dst++ = static_cast<uint8_t>(255 - g - k);
                *dst++ = static_cast<uint8_t>(255 - b - k), *dst++ = static_cast<uint8_t>(k);
            }
        }
    }
    return out;
}

// Buffer and size point to variables of the caller, outside the function that calls setjmp, so
// they can still be read after a jump.
struct EncodeJob {
    const JpegOptions& options;
    const uint8_t* input;
    int width, height, components;
    unsigned char** buffer;
    unsigned long* size;
};

// Keeps no local objects with destructors, since a longjmp out of libjpeg would skip them; the
// vectors live in EncodeJpeg. The setjmp comes first because even creating the compressor can
// fail.
bool RunEncoder(jpeg_compress_struct& cinfo, JpegErrorManager& err, const EncodeJob& job) {
    if (setjmp(err.jump)) return false;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, job.buffer, job.size);
    cinfo.image_width = static_cast<JDIMENSION>(job.width);
    cinfo.image_height = static_cast<JDIMENSION>(job.height);
    cinfo.input_components = job.components;
    cinfo.in_color_space = job.components == 1 ? JCS_GRAYSCALE : job.components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on the input colour space, so that is set before; the settings below
    // would be overwritten if they came earlier.
    jpeg_set_defaults(&cinfo);
    // Stores the four components as they are, without a conversion to YCCK, and makes libjpeg
    // write the Adobe marker.
    if (job.components == 4) jpeg_set_colorspace(&cinfo, JCS_CMYK);
    jpeg_set_quality(&cinfo, job.options.quality, TRUE);
    // By default libjpeg samples luminance 2 x 2 against 1 x 1 for the colour planes. Lowering
    // luminance to 1 x 1 makes all three planes the same size.
    if (job.components == 3 && !job.options.subsampled) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    // The scan script is built from the component count and colour space, so both must be final by
    // now.
    if (job.options.progressive) jpeg_simple_progression(&cinfo);
    cinfo.restart_in_rows = job.options.restartRows;
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts extra markers only between the start of compression and the first scanline.
    if (!job.options.comment.empty()) {
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(job.options.comment.data()),
                          static_cast<unsigned>(job.options.comment.size()));
    }
    const size_t stride = static_cast<size_t>(job.width) * job.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The cast only satisfies libjpeg's non-const parameter; the compressor reads the rows.
        // Each write advances next_scanline, which drives the loop.
        JSAMPROW row = const_cast<JSAMPROW>(job.input + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

// Any value other than None and FS gives ordered dithering.
J_DITHER_MODE DitherMode(TDither d) {
    return d == TDither::None ? JDITHER_NONE : d == TDither::FS ? JDITHER_FS : JDITHER_ORDERED;
}

// Any value other than Integ and FastInteg gives the floating-point transform.
J_DCT_METHOD DctMethod(TDCTMethod m) {
    return m == TDCTMethod::Integ ? JDCT_ISLOW : m == TDCTMethod::FastInteg ? JDCT_IFAST : JDCT_FLOAT;
}

bool RunDirect(jpeg_decompress_struct& cinfo, JpegErrorManager& err, const std::vector<uint8_t>& jpeg,
               const DirectParams& p, DirectResult& out) {
    // As in RunEncoder, nothing in this function needs a destructor, so a jump back here skips
    // none.
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    // Reading the header sets the decompression parameters to their defaults, so the caller's
    // choices have to come after it and before the start of decompression.
    jpeg_read_header(&cinfo, TRUE);
    cinfo.quantize_colors = p.quantize ? TRUE : FALSE;
    cinfo.desired_number_of_colors = p.colors;
    cinfo.two_pass_quantize = p.twoPass ? TRUE : FALSE;
    cinfo.dither_mode = DitherMode(p.dither);
    cinfo.dct_method = DctMethod(p.dct);
    cinfo.do_fancy_upsampling = p.fancyUpsampling ? TRUE : FALSE;
    if (p.grey) cinfo.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&cinfo);

    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    // With colour reduction this is 1, as each pixel is then an index into the colour map.
    out.components = cinfo.output_components;
    const size_t stride = static_cast<size_t>(out.width) * out.components;
    out.pixels.resize(stride * out.height);
    out.colors.clear();
    // The colour map is ready once decompression has started, also with two passes, where the
    // first pass has run by then.
    if (cinfo.quantize_colors) {
        for (int i = 0; i < cinfo.actual_number_of_colors; ++i) {
            const uint32_t r = cinfo.colormap[0][i];
            // A grey colour map has a single row, so its value is repeated: 0x80 becomes 0x808080.
            const uint32_t g = cinfo.out_color_components == 3 ? cinfo.colormap[1][i] : r;
            const uint32_t b = cinfo.out_color_components == 3 ? cinfo.colormap[2][i] : r;
            out.colors.push_back(r << 16 | g << 8 | b);
        }
    }
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - first);
        // libjpeg may deliver fewer rows than asked for, so the row pointers are worked out again
        // from output_scanline on each turn.
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = out.pixels.data() + (first + i) * stride;
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// Offset of the first marker with one of the codes, walking the marker segments.
size_t FindMarker(const std::vector<uint8_t>& jpeg, std::initializer_list<uint8_t> codes) {
    // Starts behind the two bytes of the start-of-image marker.
    size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        const uint8_t code = jpeg[pos + 1];
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) return pos;
        // A segment's length counts its own two bytes but not the marker. A JFIF segment of length
        // 16 at offset 2 leads to offset 20.
        pos += 2 + (static_cast<size_t>(jpeg[pos + 2]) << 8 | jpeg[pos + 3]);
    }
    throw std::runtime_error("marker not found");
}

}  // namespace

// An APP1 segment with an EXIF block that holds one tag, Orientation, right after
// the JFIF segment (or the start-of-image marker).
std::vector<uint8_t> WithOrientation(std::vector<uint8_t> jpeg, uint16_t orientation) {
    // The length 34 is made up of 2 bytes for itself, 6 for the id, 8 for the TIFF header, 2 for
    // the entry count, 12 for the entry and 4 for the next IFD. It has to follow any change to the
    // block.
    const uint8_t exif[] = {0xFF,
                            0xE1,
                            0x00,
                            34,
                            'E',
                            'x',
                            'i',
                            'f',
                            0,
                            0,  // marker, length, id
                            'I',
                            'I',
                            42,
                            0,
                            8,
                            0,
                            0,
                            0,  // little-endian TIFF, IFD at 8
                            1,
                            0,  // one entry
                            0x12,
                            0x01,
                            3,
                            0,
                            1,
                            0,
                            0,
                            0,  // Orientation, SHORT, count 1
                            uint8_t(orientation),
                            0,
                            0,
                            0,  // its value
                            0,
                            0,
                            0,
                            0};  // no next IFD
    size_t at = 2;
    // An APP0 segment starts at offset 2 and its length field at 4, so 4 plus the length is the
    // first byte after it.
    if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + (size_t(jpeg[4]) << 8 | jpeg[5]);
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), std::begin(exif), std::end(exif));
    return jpeg;
}

// libjpeg here is built for 8-bit samples only, so the 12-bit picture is written by
// hand: grey, one DC coefficient per 8 x 8 block (flat blocks), Huffman coded.
namespace {

// Packs bits into bytes, highest bit first, and appends them directly to the given vector, which
// must outlive the writer. Finish has to be called at the end, or the bits of an incomplete byte
// are lost.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc_ = static_cast<uint8_t>(acc_ << 1 | ((bits >> i) & 1));
            if (++used_ == 8) Flush();
        }
    }
    // Fills the last byte with one bits, as JPEG requires; when the data already ends on a byte
    // boundary nothing is added.
    void Finish() {
        while (used_) Put(1, 1);
    }

private:
    void Flush() {
        out_.push_back(acc_);
        // Inside scan data a 0xFF must be followed by a zero byte, or a decoder would take it for
        // the start of a marker.
        if (acc_ == 0xFF) out_.push_back(0);
        acc_ = 0;
        used_ = 0;
    }
    std::vector<uint8_t>& out_;
    uint8_t acc_ = 0;
    int used_ = 0;
};

}  // namespace

// Reads the picture as 24-bit rows, so other formats must not be passed in. Each 8 x 8 block
// becomes one grey value taken from a pixel near its centre.
std::vector<uint8_t> TwelveBitGrey(const TBitmap& picture) {
    const int w = picture.Width(), h = picture.Height();
    std::vector<uint8_t> out = {0xFF, 0xD8};
    auto segment = [&](uint8_t marker, const std::vector<uint8_t>& body) {
        // The length field includes its own two bytes, hence the 2 added to the body size.
        out.insert(out.end(), {0xFF, marker, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)});
        out.insert(out.end(), body.begin(), body.end());
    };
    segment(0xDB, [] {  // quantisation table 0: all ones
        std::vector<uint8_t> q(65, 1);
        // The first byte is the header, for 8-bit entries and table 0; the 64 steps of one follow.
        q[0] = 0;
        return q;
    }());
    // The frame type is extended sequential, as baseline allows 8-bit samples only. The fields are
    // the precision, the height before the width, and one component sampled 1 x 1 with
    // quantisation table 0.
    segment(0xC1, {12, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 1, 1, 0x11, 0});
    // DC table 0: categories 0 to 14 in four bits (0000 to 1110), 15 in five (11110).
    std::vector<uint8_t> dht = {0x00, 0, 0, 0, 15, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Listing the categories in ascending order makes the code of each category from 0 to 14 equal
    // to its number, which the block loop relies on.
    for (uint8_t s = 0; s < 16; ++s) dht.push_back(s);
    // AC table 0: only the end of block, one bit.
    const std::vector<uint8_t> ac = {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
    dht.insert(dht.end(), ac.begin(), ac.end());
    segment(0xC4, dht);
    segment(0xDA, {1, 1, 0x00, 0, 63, 0});
    BitWriter bits(out);
    // DC values are coded as the difference from the block before, with 0 before the first.
    int previous = 0;
    for (int by = 0; by < (h + 7) / 8; ++by) {
        for (int bx = 0; bx < (w + 7) / 8; ++bx) {
            // Sizes are rounded up to whole blocks, so the sampling point may fall outside and is
            // pulled back: at width 10 the second block uses column 9, not 12.
            const int x = std::min(bx * 8 + 4, w - 1), y = std::min(by * 8 + 4, h - 1);
            const uint8_t* p = picture.Row(y) + 3 * x;
            const int grey8 = (p[2] * 77 + p[1] * 150 + p[0] * 29) >> 8;
            const int sample = grey8 * 16 + 8;   // 12-bit sample
            // Samples run from 8 to 4088, so the coefficient stays within -16320 to 16320 and a
            // difference within 32640, which fits category 15.
            const int dc = 8 * (sample - 2048);  // the DC coefficient of a flat block
            int diff = dc - previous;
            previous = dc;
            int size = 0;
            for (int a = diff < 0 ? -diff : diff; a; a >>= 1) ++size;
            if (size < 15) bits.Put(uint32_t(size), 4);
            else bits.Put(0x1E, 5);
            // A negative difference is sent as the low bits of one less than itself. For 128 the
            // size is 8 and the bits are 10000000; for -128 they are 01111111.
            if (size) bits.Put(uint32_t(diff < 0 ? diff - 1 : diff) & ((1u << size) - 1), size);
            bits.Put(0, 1);  // end of block
        }
    }
    bits.Finish();
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// Adds a smooth gradient, three soft blobs, a darkened block and grain. All random values come
// from one generator state, so changing the order or number of its steps changes the picture for
// every seed.
TBitmap PhotoPattern(int width, int height, uint32_t seed) {
    TBitmap out(width, height, PixelFormat::pf24bit);
    uint32_t state = seed * 2654435761u + 1;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Centre and radius in pixels, then the signed amount added to each colour channel at the
    // centre.
    struct Blob {
        float x, y, r, cr, cg, cb;
    };
    Blob blobs[3];
    for (Blob& b : blobs) {
        state = state * 1664525u + 1013904223u;
        b.x = static_cast<float>(state >> 8 & 0xFFFF) / 65535.0f * w;
        b.y = static_cast<float>(state >> 16 & 0xFFFF) / 65535.0f * h;
        // The radius is 0.1 to 0.35 of the shorter side; the lower bound keeps the division in the
        // falloff below away from zero.
        b.r = (0.1f + static_cast<float>(state & 0xFF) / 255.0f * 0.25f) * std::min(w, h);
        b.cr = static_cast<float>(state >> 24) - 128.0f;
        b.cg = static_cast<float>(state >> 4 & 0xFF) - 128.0f;
        b.cb = static_cast<float>(state >> 12 & 0xFF) - 128.0f;
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out.Row(y);
        const float fy = static_cast<float>(y) / h;
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / w;
            float r = 60 + 140 * fy + 30 * std::sin(fx * 6.3f);
            float g = 90 + 100 * fx * (1 - fy);
            float b = 200 - 120 * fy + 20 * std::cos(fy * 9.0f + fx * 3.0f);
            for (const Blob& bl : blobs) {
                const float dx = static_cast<float>(x) - bl.x, dy = static_cast<float>(y) - bl.y;
                // The weight is 1 at the centre and about 0.37 at a distance of one radius.
                const float k = std::exp(-(dx * dx + dy * dy) / (bl.r * bl.r));
                r += bl.cr * k, g += bl.cg * k, b += bl.cb * k;
            }
            if (fx > 0.6f && fx < 0.8f && fy > 0.55f) r *= 0.45f, g *= 0.4f, b *= 0.5f;  // a hard-edged shape
            state = state * 1664525u + 1013904223u;
            // The top five bits give -16 to 15. The three channels share the value, so the grain
            // changes brightness rather than hue.
            const float grain = static_cast<float>(state >> 27) - 16.0f;
            row[3 * x + 0] = Clamp(b + grain);
            row[3 * x + 1] = Clamp(g + grain);
            row[3 * x + 2] = Clamp(r + grain);
        }
    }
    return out;
}

std::vector<uint8_t> EncodeJpeg(const TBitmap& picture, const JpegOptions& options) {
    // Grey takes precedence when both grey and cmyk are set.
    const int components = options.grey ? 1 : options.cmyk ? 4 : 3;
    std::vector<uint8_t> input = InputRows(picture, components);
    if (options.cmyk && options.inverted)
        for (uint8_t& v : input) v = static_cast<uint8_t>(255 - v);
    // A null buffer with size zero tells jpeg_mem_dest to allocate the memory itself.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Zeroed so that jpeg_destroy_compress finds no memory manager to release if creation itself
    // fails.
    jpeg_compress_struct cinfo{};
    JpegErrorManager err;
    cinfo.err = UseJpegErrorManager(err);
    const bool ok = RunEncoder(
        cinfo, err, EncodeJob{options, input.data(), picture.Width(), picture.Height(), components, &buffer, &size});
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out;
    if (ok) out.assign(buffer, buffer + size);
    // Destroying the compressor does not release the output, so it is freed here, after the copy
    // and before the throw.
    std::free(buffer);
    if (!ok) throw std::runtime_error(err.message);
    return out;
}

// Changes only the frame header and leaves the scan as it was. After marker, length and precision,
// the height sits at offset 5 and the width at 7, high byte first.
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> jpeg, int width, int height) {
    const size_t sof = FindMarker(jpeg, {0xC0, 0xC1, 0xC2});
    jpeg[sof + 5] = static_cast<uint8_t>(height >> 8), jpeg[sof + 6] = static_cast<uint8_t>(height);
    jpeg[sof + 7] = static_cast<uint8_t>(width >> 8), jpeg[sof + 8] = static_cast<uint8_t>(width);
    return jpeg;
}

std::vector<uint8_t> WithWrongRestartMarker(std::vector<uint8_t> jpeg) {
    const size_t sos = FindMarker(jpeg, {0xDA});
    // The search starts after the scan header. A 0xFF that belongs to the data is followed by a
    // zero, so one followed by 0xD0 to 0xD7 is a restart marker. Without any, as when restartRows
    // is 0, the function throws.
    for (size_t i = sos + 2 + (static_cast<size_t>(jpeg[sos + 2]) << 8 | jpeg[sos + 3]); i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xD0 && jpeg[i + 1] <= 0xD7) {
            // Four numbers away: too far for libjpeg to take it as a lost marker, so it
            // discards it and carries on with a warning.
            jpeg[i + 1] = static_cast<uint8_t>(0xD0 + ((jpeg[i + 1] - 0xD0 + 4) & 7));
            return jpeg;
        }
    }
    throw std::runtime_error("no restart marker");
}

// Check out.error first: after a failure the sizes, pixels and colours may be left over from an
// earlier decode or only partly filled.
void DecodeDirect(const std::vector<uint8_t>& jpeg, const DirectParams& params, DirectResult& out) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err;
    cinfo.err = UseJpegErrorManager(err);
    out.error.clear();
    const bool ok = RunDirect(cinfo, err, jpeg, params, out);
    out.warnings = err.pub.num_warnings;
    jpeg_destroy_decompress(&cinfo);
    if (!ok) out.error = err.message;
}

}  // namespace saver::test
