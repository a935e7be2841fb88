/*
 * Shrinks a JPEG with libjpeg and encodes it again, giving an empty vector when either half fails.
 * Decode and Encode leave on an error by longjmp, so Thumbnail owns the libjpeg structs and the
 * malloc buffers and frees them on each path.
 */
#include "thumbnail.h"

#include <cstdlib>

#include "imaging/jpeg_error.h"

namespace saver::studio {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Nothing in these frames has a destructor that the error exit's longjmp could skip.
bool Decode(jpeg_decompress_struct& in, JpegErrorManager& err, const std::vector<uint8_t>& jpeg, JSAMPLE*& pixels) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&in, TRUE);
    // Starts at an eighth and halves the divisor while both sides fall short: 1600x1200 gives
    // 200x150 at 8, then 400x300 at 4, which is kept. A picture smaller than 320x240 stays at full
    // size.
    int denom = 8;
    while (denom > 1 && int(in.image_width) / denom < kWidth && int(in.image_height) / denom < kHeight) denom /= 2;
    in.scale_num = 1;
    in.scale_denom = unsigned(denom);
    in.out_color_space = JCS_RGB;
    jpeg_start_decompress(&in);
    const size_t stride = size_t(in.output_width) * 3;
    // Stored through the caller's reference, so the buffer can still be freed after a jump out of
    // the row loop.
    pixels = static_cast<JSAMPLE*>(std::malloc(stride * in.output_height));
    if (!pixels) return false;
    while (in.output_scanline < in.output_height) {
        JSAMPLE* row = pixels + stride * in.output_scanline;
        if (jpeg_read_scanlines(&in, &row, 1) == 0) break;
    }
    jpeg_finish_decompress(&in);
    return true;
}

bool Encode(jpeg_compress_struct& out, JpegErrorManager& err, const JSAMPLE* pixels, JDIMENSION width,
            JDIMENSION height, unsigned char*& bytes, unsigned long& size) {
    if (setjmp(err.jump)) return false;
    jpeg_create_compress(&out);
    jpeg_mem_dest(&out, &bytes, &size);
    out.image_width = width;
    out.image_height = height;
    out.input_components = 3;
    out.in_color_space = JCS_RGB;
    jpeg_set_defaults(&out);
    jpeg_set_quality(&out, 85, TRUE);
    jpeg_start_compress(&out, TRUE);
    while (out.next_scanline < out.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(pixels) + size_t(out.next_scanline) * width * 3;
        jpeg_write_scanlines(&out, &row, 1);
    }
    jpeg_finish_compress(&out);
    return true;
}

}  // namespace

std::vector<uint8_t> Thumbnail(const std::vector<uint8_t>& jpeg) {
    // Zeroed, so that destroying it is harmless even when an empty input meant Decode never ran.
    jpeg_decompress_struct in{};
    JpegErrorManager inErr{};
    in.err = UseJpegErrorManager(inErr);
    JSAMPLE* pixels = nullptr;
    const bool decoded = !jpeg.empty() && Decode(in, inErr, jpeg, pixels);
    const JDIMENSION width = in.output_width, height = in.output_height;
    jpeg_destroy_decompress(&in);
    std::vector<uint8_t> thumbnail;
    if (decoded && width && height) {
        jpeg_compress_struct out{};
        JpegErrorManager outErr{};
        out.err = UseJpegErrorManager(outErr);
        unsigned char* bytes = nullptr;
        unsigned long size = 0;
        if (Encode(out, outErr, pixels, width, height, bytes, size)) thumbnail.assign(bytes, bytes + size);
        jpeg_destroy_compress(&out);
        // jpeg_mem_dest allocates with malloc, hence free; a null pointer is fine here.
        std::free(bytes);
    }
    std::free(pixels);
    return thumbnail;
}

}  // namespace saver::studio
