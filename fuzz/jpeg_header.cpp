#include "jpeg_header.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace saver::fuzz {

namespace {

struct HeaderError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void HeaderErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<HeaderError*>(cinfo->err)->jump, 1); }
void Quiet(j_common_ptr) {}

}  // namespace

uint64_t ClaimedPixels(const uint8_t* data, size_t size) {
    jpeg_decompress_struct cinfo{};
    HeaderError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = HeaderErrorExit;
    err.pub.output_message = Quiet;
    uint64_t pixels = 0;
    if (!setjmp(err.jump)) {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo, TRUE);
        pixels = uint64_t{cinfo.image_width} * cinfo.image_height;
    }
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

}  // namespace saver::fuzz
