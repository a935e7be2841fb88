#include "imaging/jpeg_decoder.h"

#include <cstring>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "imaging/jpeg_error.h"

namespace saver {

namespace {

// The data in memory, handed to libjpeg in one piece without copying: libjpeg-turbo
// takes its fast Huffman path only while at least 512 bytes for each block of an MCU
// are buffered, so pieces of 4096 bytes would send most of a colour picture down the
// slow path (4 % of a full-colour decode).
struct MemorySource {
    jpeg_source_mgr pub;  // first, so that cinfo->src leads back here
    const uint8_t* data;
    size_t size;
    bool delivered;  // the data went into the buffer; what follows is the end
};

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

MemorySource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<MemorySource*>(cinfo->src); }

void InitSource(j_decompress_ptr cinfo) { SourceOf(cinfo)->delivered = false; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    MemorySource* src = SourceOf(cinfo);
    if (!src->delivered && src->size > 0) {
        src->pub.next_input_byte = src->data;
        src->pub.bytes_in_buffer = src->size;
        src->delivered = true;
    } else {
        // Cut short: a warning, and an end marker so that libjpeg winds up.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = kFakeEndOfImage;
        src->pub.bytes_in_buffer = sizeof kFakeEndOfImage;
    }
    return TRUE;
}

// A skip past the buffer reaches the end of the data: the next read finds it.
void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    const size_t n = std::min(static_cast<size_t>(count), src->bytes_in_buffer);
    src->next_input_byte += n;
    src->bytes_in_buffer -= n;
}

void TermSource(j_decompress_ptr) {}

int NextByte(j_decompress_ptr cinfo) {
    jpeg_source_mgr* src = cinfo->src;
    if (src->bytes_in_buffer == 0) (*src->fill_input_buffer)(cinfo);
    --src->bytes_in_buffer;
    return GETJOCTET(*src->next_input_byte++);
}

// COM marker: a two-byte big-endian length that counts itself, then the text.
boolean SkipComment(j_decompress_ptr cinfo) {
    const long high = NextByte(cinfo);
    const long low = NextByte(cinfo);
    const long length = (high << 8 | low) - 2;
    if (length > 0) (*cinfo->src->skip_input_data)(cinfo, length);
    return TRUE;
}

// The decoder options, applied before the header and again after it, so that they
// override what the header chose. FastProcessing comes after DCTMethod and Dither and
// overrides both.
void ApplySettings(jpeg_decompress_struct& cinfo, const JpegSettings& s) {
    cinfo.err->trace_level = 0;
    switch (s.NumOfColors) {
    case TNumOfColors::_16:
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 16;
        break;
    case TNumOfColors::_256:
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 256;
        break;
    case TNumOfColors::TrueColor:
        break;
    }
    switch (s.DCTMethod) {
    case TDCTMethod::Integ:
        cinfo.dct_method = JDCT_ISLOW;
        break;
    case TDCTMethod::FastInteg:
        cinfo.dct_method = JDCT_IFAST;
        break;
    case TDCTMethod::FloatingPoint:
        cinfo.dct_method = JDCT_FLOAT;
        break;
    }
    switch (s.Dither) {
    case TDither::None:
        cinfo.dither_mode = JDITHER_NONE;
        break;
    case TDither::FS:
        cinfo.dither_mode = JDITHER_FS;
        break;
    case TDither::Ordered:
        cinfo.dither_mode = JDITHER_ORDERED;
        break;
    }
    if (s.FastProcessing) {
        cinfo.two_pass_quantize = FALSE;
        cinfo.dither_mode = JDITHER_ORDERED;
        if (!cinfo.quantize_colors) cinfo.desired_number_of_colors = 216;
        cinfo.dct_method = JDCT_IFAST;
        cinfo.do_fancy_upsampling = FALSE;
    }
    if (s.GrayScale) cinfo.out_color_space = JCS_GRAYSCALE;
    if (s.NoSmooth) cinfo.do_fancy_upsampling = FALSE;
    if (s.OnePass) cinfo.two_pass_quantize = FALSE;
}

TDither DitherOf(J_DITHER_MODE mode) {
    switch (mode) {
    case JDITHER_ORDERED:
        return TDither::Ordered;
    case JDITHER_FS:
        return TDither::FS;
    default:
        return TDither::None;
    }
}

TDCTMethod DCTMethodOf(J_DCT_METHOD method) {
    switch (method) {
    case JDCT_IFAST:
        return TDCTMethod::FastInteg;
    case JDCT_FLOAT:
        return TDCTMethod::FloatingPoint;
    default:
        return TDCTMethod::Integ;
    }
}

void RecordState(const jpeg_decompress_struct& cinfo, JpegDecoderState& state) {
    state.Started = true;
    state.Width = static_cast<int>(cinfo.output_width);
    state.Height = static_cast<int>(cinfo.output_height);
    state.QuantizeColors = cinfo.quantize_colors != FALSE;
    state.DesiredColors = cinfo.desired_number_of_colors;
    state.ActualColors = cinfo.quantize_colors ? cinfo.actual_number_of_colors : 0;
    state.TwoPassQuantize = cinfo.quantize_colors && cinfo.enable_2pass_quant;
    state.Dither = DitherOf(cinfo.dither_mode);
    state.DCTMethod = DCTMethodOf(cinfo.dct_method);
    state.FancyUpsampling = cinfo.do_fancy_upsampling != FALSE;
    state.GreyOutput = cinfo.out_color_space == JCS_GRAYSCALE;
}

// Entries in the 32-bit pixel layout: libjpeg's colour map when colours are reduced,
// otherwise the grey ramp.
void FillPalette(const jpeg_decompress_struct& cinfo, std::vector<Pixel>& palette) {
    if (!cinfo.quantize_colors) {
        for (uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101u;
        return;
    }
    const int count = std::min(cinfo.actual_number_of_colors, 256);
    const JSAMPARRAY map = cinfo.colormap;
    for (int i = 0; i < count; ++i) {
        if (cinfo.out_color_components == 3) {
            palette[i] = static_cast<Pixel>(map[0][i]) << 16 | static_cast<Pixel>(map[1][i]) << 8 | map[2][i];
        } else {
            palette[i] = static_cast<Pixel>(map[0][i]) * 0x010101u;
        }
    }
}

// One direction of the box filter: for each destination pixel its first source
// pixel and the weights (parts of kWhole) of count source pixels from there. Each
// takes the share of the source pixels it covers; when enlarging, the two nearest
// pixels weighted by distance (bilinear).
constexpr int kWhole = 4096;
struct Taps {
    int count = 2;
    std::vector<int> first, weight;
};

Taps TapsOf(int src, int dst) {
    Taps t;
    if (src > dst) t.count = (src + dst - 1) / dst + 1;
    t.first.resize(static_cast<size_t>(dst));
    t.weight.assign(static_cast<size_t>(dst) * static_cast<size_t>(t.count), 0);
    for (int i = 0; i < dst; ++i) {
        int* w = &t.weight[static_cast<size_t>(i) * static_cast<size_t>(t.count)];
        int& first = t.first[static_cast<size_t>(i)];
        if (src > dst) {
            // In units of 1 / dst source pixels the pixel covers [a, a + src). Doubles
            // hold these products exactly and divide without a library call.
            const double a = static_cast<double>(i) * src;
            first = static_cast<int>(a / dst);
            int sum = 0;
            for (int k = 0; k < t.count; ++k) {
                const double lo = std::max(a, static_cast<double>(first + k) * dst);
                const double hi = std::min(a + src, static_cast<double>(first + k + 1) * dst);
                if (hi > lo) sum += w[k] = static_cast<int>((hi - lo) * kWhole / src);
            }
            w[0] += kWhole - sum;  // the rounding's rest: a flat picture stays flat
        } else {
            // The pixel's centre in source pixels.
            const double c = std::max(0.0, (i + 0.5) * src / dst - 0.5);
            first = static_cast<int>(c);
            w[1] = first + 1 < src ? static_cast<int>((c - first) * kWhole) : 0;
            w[0] = kWhole - w[1];
        }
    }
    return t;
}

// Pixels from to to of one line: in holds inCount pixels step apart, out gets them
// outStep apart.
void FilterLine(const Pixel* in, ptrdiff_t step, int inCount, const Taps& t, int from, int to, Pixel* out,
                ptrdiff_t outStep) {
    for (int i = from; i < to; ++i, out += outStep) {
        const int first = t.first[static_cast<size_t>(i)];
        const int* w = &t.weight[static_cast<size_t>(i) * static_cast<size_t>(t.count)];
        int b = kWhole / 2, g = kWhole / 2, r = kWhole / 2;
        for (int k = 0; k < t.count && first + k < inCount; ++k) {
            const Pixel p = in[(first + k) * step];
            b += static_cast<int>(p & 0xFF) * w[k];
            g += static_cast<int>(p >> 8 & 0xFF) * w[k];
            r += static_cast<int>(p >> 16 & 0xFF) * w[k];
        }
        *out =
            static_cast<Pixel>(b / kWhole) | static_cast<Pixel>(g / kWhole) << 8 | static_cast<Pixel>(r / kWhole) << 16;
    }
}

// Row y of the destination from the rows filtered across, held in a ring of
// t.count rows of width pixels: source row r in ring row r % t.count.
void FilterDown(const Pixel* ring, int width, const Taps& t, int y, int inCount, Pixel* out) {
    const int first = t.first[static_cast<size_t>(y)];
    const int* w = &t.weight[static_cast<size_t>(y) * static_cast<size_t>(t.count)];
    for (int x = 0; x < width; ++x) {
        int b = kWhole / 2, g = kWhole / 2, r = kWhole / 2;
        for (int k = 0; k < t.count && first + k < inCount; ++k) {
            const Pixel p =
                ring[static_cast<size_t>((first + k) % t.count) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            b += static_cast<int>(p & 0xFF) * w[k];
            g += static_cast<int>(p >> 8 & 0xFF) * w[k];
            r += static_cast<int>(p >> 16 & 0xFF) * w[k];
        }
        out[x] =
            static_cast<Pixel>(b / kWhole) | static_cast<Pixel>(g / kWhole) << 8 | static_cast<Pixel>(r / kWhole) << 16;
    }
}

// What a decode into a box works with, kept outside the session's frame.
struct Boxed {
    Taps across, down;
    std::vector<Pixel> line, ring;
};

struct Session {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    MemorySource source;
};

enum class Outcome { Decoded, LibraryError, TooLarge, NotGreyOrRgb };

// Everything a session needs from outside, by reference: nothing in RunSession's frame
// has a destructor that a longjmp could skip.
struct Job {
    const JpegSettings& settings;
    const RowsDecoded& rowsDecoded;
    TBitmap& out;
    std::vector<JSAMPROW>& rows;
    JpegDecoderState& state;
    Boxed& boxed;
};

// The picture filtered to its shown size as its rows come, only the box's part of it
// made: each row across into a ring of rows, each destination row down from the
// ring once its last source row is in. So only the shown picture is ever whole.
void DecodeIntoBox(jpeg_decompress_struct& cinfo, const Job& job, int shownWidth, int shownHeight) {
    const JpegSettings& set = job.settings;
    const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    const int cutWidth = std::min(shownWidth, set.BoxWidth), cutHeight = std::min(shownHeight, set.BoxHeight);
    const int left = (shownWidth - cutWidth) / 2, top = (shownHeight - cutHeight) / 2;
    Boxed& b = job.boxed;
    b.across = TapsOf(width, shownWidth);
    b.down = TapsOf(height, shownHeight);
    b.line.resize(static_cast<size_t>(width));
    b.ring.resize(static_cast<size_t>(b.down.count) * static_cast<size_t>(cutWidth));
    job.out.Allocate(cutWidth, cutHeight, PixelFormat::pf32bit);
    int y = top;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int row = static_cast<int>(cinfo.output_scanline);
        JSAMPROW into = reinterpret_cast<JSAMPROW>(b.line.data());
        if (jpeg_read_scanlines(&cinfo, &into, 1) == 0) break;
        FilterLine(b.line.data(), 1, width, b.across, left, left + cutWidth,
                   &b.ring[static_cast<size_t>(row % b.down.count) * static_cast<size_t>(cutWidth)], 1);
        for (; y < top + cutHeight && std::min(b.down.first[static_cast<size_t>(y)] + b.down.count, height) <= row + 1;
             ++y)
            FilterDown(b.ring.data(), cutWidth, b.down, y, height, job.out.Row32(y - top));
        if (job.rowsDecoded) job.rowsDecoded(row, row + 1, height);
    }
    for (; y < top + cutHeight; ++y) std::memset(job.out.Row(y - top), 0, static_cast<size_t>(job.out.StrideBytes()));
}

// A fatal error of libjpeg jumps back here; DecodeJpeg raises it once the object is gone.
Outcome RunSession(Session& s, const Job& job) {
    jpeg_decompress_struct& cinfo = s.cinfo;
    if (setjmp(s.err.jump)) return Outcome::LibraryError;

    jpeg_create_decompress(&cinfo);
    jpeg_set_marker_processor(&cinfo, JPEG_COM, SkipComment);
    ApplySettings(cinfo, job.settings);
    cinfo.src = &s.source.pub;
    jpeg_read_header(&cinfo, TRUE);
    ApplySettings(cinfo, job.settings);
    const JpegSettings& set = job.settings;
    int shownWidth = 0, shownHeight = 0;
    if (set.BoxWidth > 0 && set.BoxHeight > 0) {
        ShownSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height), set.BoxWidth,
                  set.BoxHeight, set.Cover, shownWidth, shownHeight);
        // The smallest scale in eighths that leaves no fewer pixels than shown; the
        // filter that makes the exact size wants full colour.
        cinfo.scale_denom = 8;
        for (cinfo.scale_num = 1; cinfo.scale_num < 8; ++cinfo.scale_num)
            if ((uint64_t{cinfo.image_width} * cinfo.scale_num + 7) / 8 >= unsigned(shownWidth) &&
                (uint64_t{cinfo.image_height} * cinfo.scale_num + 7) / 8 >= unsigned(shownHeight))
                break;
        cinfo.quantize_colors = FALSE;
        if (cinfo.out_color_space == JCS_RGB || cinfo.out_color_space == JCS_GRAYSCALE)
            cinfo.out_color_space = JCS_EXT_BGRX;
    }
    // Full colour goes straight into the bitmap's B, G, R order; a colour map stays R, G, B.
    if (cinfo.out_color_space == JCS_RGB && !cinfo.quantize_colors)
        cinfo.out_color_space = job.settings.Wide ? JCS_EXT_BGRX : JCS_EXT_BGR;

    jpeg_calc_output_dimensions(&cinfo);
    if (static_cast<uint64_t>(cinfo.output_width) * cinfo.output_height > kMaxJpegPixels ||
        static_cast<uint64_t>(shownWidth) * static_cast<uint64_t>(shownHeight) > kMaxJpegPixels)
        return Outcome::TooLarge;
    if (cinfo.out_color_space != JCS_GRAYSCALE && cinfo.out_color_space != JCS_RGB &&
        cinfo.out_color_space != JCS_EXT_BGR && cinfo.out_color_space != JCS_EXT_BGRX) {
        return Outcome::NotGreyOrRgb;
    }

    jpeg_start_decompress(&cinfo);
    RecordState(cinfo, job.state);
    if (shownWidth > 0) {
        DecodeIntoBox(cinfo, job, shownWidth, shownHeight);
        jpeg_finish_decompress(&cinfo);
        return Outcome::Decoded;
    }

    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    const bool indexed = cinfo.output_components == 1;
    const bool wide = cinfo.output_components == 4;
    // Every row is written below, so the bitmap is not cleared first.
    job.out.Allocate(width, height, indexed ? PixelFormat::pf8bit : wide ? PixelFormat::pf32bit : PixelFormat::pf24bit);
    if (indexed) FillPalette(cinfo, job.out.Palette());
    job.rows.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) job.rows[static_cast<size_t>(y)] = job.out.Row(y);

    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION before = cinfo.output_scanline;
        // Our source never suspends, so every call delivers rows.
        if (jpeg_read_scanlines(&cinfo, job.rows.data() + before, cinfo.output_height - before) == 0) break;
        // libjpeg fills the unused byte; ours is 0, while the rows are still in the cache.
        if (wide)
            for (JDIMENSION y = before; y < cinfo.output_scanline; ++y) {
                Pixel* row = job.out.Row32(static_cast<int>(y));
                for (int x = 0; x < width; ++x) row[x] &= kColorBits;
            }
        if (job.rowsDecoded) job.rowsDecoded(static_cast<int>(before), static_cast<int>(cinfo.output_scanline), height);
    }
    for (int y = static_cast<int>(cinfo.output_scanline); y < height; ++y)
        std::memset(job.out.Row(y), 0, static_cast<size_t>(job.out.StrideBytes()));
    jpeg_finish_decompress(&cinfo);
    return Outcome::Decoded;
}

}  // namespace

void ShownSize(int width, int height, int boxWidth, int boxHeight, bool cover, int& shownWidth, int& shownHeight) {
    const int64_t w = std::max(width, 1), h = std::max(height, 1), bw = boxWidth, bh = boxHeight;
    // Whole inside: the side that is relatively longer meets the box; covering: the other.
    if ((w * bh <= h * bw) != cover) {
        shownWidth = std::max(1, static_cast<int>(static_cast<double>(w * bh) / static_cast<double>(h) + 0.5));
        shownHeight = boxHeight;
    } else {
        shownWidth = boxWidth;
        shownHeight = std::max(1, static_cast<int>(static_cast<double>(h * bw) / static_cast<double>(w) + 0.5));
    }
}

int DecodeJpeg(const uint8_t* data, size_t size, const JpegSettings& settings, const RowsDecoded& rowsDecoded,
               TBitmap& out, JpegDecoderState& state) {
    Session s{};
    s.cinfo.err = UseJpegErrorManager(s.err);
    s.source.pub.init_source = InitSource;
    s.source.pub.fill_input_buffer = FillInputBuffer;
    s.source.pub.skip_input_data = SkipInputData;
    s.source.pub.resync_to_restart = jpeg_resync_to_restart;
    s.source.pub.term_source = TermSource;
    s.source.data = data;
    s.source.size = size;
    state = JpegDecoderState{};

    std::vector<JSAMPROW> rows;
    Boxed boxed;
    Outcome outcome;
    try {
        outcome = RunSession(s, Job{settings, rowsDecoded, out, rows, state, boxed});
    } catch (...) {
        // From our own code (an allocation, the progress handler), never from libjpeg.
        jpeg_destroy_decompress(&s.cinfo);
        throw;
    }
    const long warnings = s.err.pub.num_warnings;
    const unsigned width = s.cinfo.output_width;
    const unsigned height = s.cinfo.output_height;
    jpeg_destroy_decompress(&s.cinfo);

    switch (outcome) {
    case Outcome::Decoded:
        break;
    case Outcome::LibraryError:
        throw EJPEGException(s.err.message);
    case Outcome::TooLarge:
        throw EJPEGException("JPEG image too large to decode: " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
    case Outcome::NotGreyOrRgb:
        throw EJPEGException("JPEG output must be grayscale or RGB");
    }
    return static_cast<int>(std::min<long>(warnings, 0x7FFFFFFF));
}

}  // namespace saver
