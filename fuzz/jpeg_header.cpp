#include "jpeg_header.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "imaging/jpeg_error.h"

namespace saver::fuzz {

namespace {

// Apart from ClaimedPixels, so that a fatal error's jump leaves no local of ours in doubt.
bool ReadHeader(jpeg_decompress_struct& cinfo, JpegErrorManager& err, const uint8_t* data, size_t size) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    return true;
}

}  // namespace

uint64_t ClaimedPixels(const uint8_t* data, size_t size) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err;
    cinfo.err = UseJpegErrorManager(err);
    const bool read = ReadHeader(cinfo, err, data, size);
    const uint64_t pixels = read ? uint64_t{cinfo.image_width} * cinfo.image_height : 0;
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

}  // namespace saver::fuzz
