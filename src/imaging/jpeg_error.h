#pragma once
// The one way our code leaves libjpeg on a fatal error. libjpeg is C, and in the
// Windows build it has no unwind tables: no C++ exception may pass through its
// frames. The error exit therefore keeps libjpeg's message and jumps back to the
// setjmp of the function that called libjpeg; that function's caller releases the
// libjpeg object and only then raises an error of its own.
//
//     JpegErrorManager err;
//     cinfo.err = UseJpegErrorManager(err);
//     ...  // in a function of its own, with no local that has a destructor:
//     if (setjmp(err.jump)) return false;
//     jpeg_create_decompress(&cinfo); ...
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace saver {

struct JpegErrorManager {
    jpeg_error_mgr pub;  // first, so that cinfo->err leads back here
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Fills err with libjpeg's standard handlers, except that a fatal error jumps to
// err.jump with its text in err.message, and that nothing is printed (warnings are
// only counted, in err.pub.num_warnings). Returns what goes into cinfo.err.
jpeg_error_mgr* UseJpegErrorManager(JpegErrorManager& err);

}  // namespace saver
