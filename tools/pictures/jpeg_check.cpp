#include "pictures/jpeg_check.h"

#include "imaging/jpeg_error.h"

namespace saver::pictures {

namespace {

// Counts the warnings and keeps the first one's text where a fatal error's goes (a
// fatal error that follows replaces it).
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    if (err->pub.num_warnings++ == 0) (*cinfo->err->format_message)(cinfo, err->message);
}

// Nothing in this frame has a destructor that the error exit's longjmp could skip.
bool Read(jpeg_decompress_struct& cinfo, JpegErrorManager& err, const std::vector<uint8_t>& bytes) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * JDIMENSION(cinfo.output_components), 1);
    while (cinfo.output_scanline < cinfo.output_height)
        if (jpeg_read_scanlines(&cinfo, row, 1) == 0) break;
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

JpegCheck CheckJpegData(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err{};
    cinfo.err = UseJpegErrorManager(err);
    err.pub.emit_message = EmitMessage;
    JpegCheck check;
    check.decodes = !bytes.empty() && Read(cinfo, err, bytes);
    check.warnings = static_cast<int>(err.pub.num_warnings);
    check.message = !check.decodes || check.warnings ? err.message : "";
    jpeg_destroy_decompress(&cinfo);
    return check;
}

}  // namespace saver::pictures
