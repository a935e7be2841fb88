#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "base/errors.h"

namespace saver {

void WritePng(const std::string& path, const TBitmap& bitmap) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw Exception("Cannot create file " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(bitmap.Width()) * 3);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, bitmap.Width(), bitmap.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < bitmap.Height(); ++y) {
            const Pixel* src = bitmap.Row32(y);
            for (int x = 0; x < bitmap.Width(); ++x) {
                row[3 * x] = static_cast<png_byte>(src[x] >> 16);
                row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
                row[3 * x + 2] = static_cast<png_byte>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) throw Exception("Cannot write file " + path);
}

}  // namespace saver
