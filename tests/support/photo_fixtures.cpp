// photo-fixtures DIR: writes the pictures that a folder of photos from elsewhere
// holds and that the engine cannot show as they are: a phone portrait stored on its
// side with EXIF Orientation 6, a CMYK JPEG, a 12-bit JPEG, a PNG and a 5640 x 3172
// photo. Each carries coloured corner marks so that a render shows which way up and
// how much of it is seen.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "support/jpeg_fixture.h"

namespace {

using saver::TBitmap;
namespace fs = std::filesystem;

// 24-bit pictures: blue, green, red bytes.
struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

uint8_t* At(TBitmap& b, int x, int y) { return b.Row(y) + 3 * x; }
const uint8_t* At(const TBitmap& b, int x, int y) { return b.Row(y) + 3 * x; }

void Square(TBitmap& b, int x0, int y0, int size, Rgb colour) {
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            uint8_t* p = At(b, x, y);
            p[0] = colour.b, p[1] = colour.g, p[2] = colour.r;
        }
    }
}

// A photo with red, green, blue and white squares at its top-left, top-right,
// bottom-left and bottom-right corners.
TBitmap Marked(int w, int h, uint32_t seed) {
    TBitmap b = saver::test::PhotoPattern(w, h, seed);
    const int s = std::max(8, std::min(w, h) / 8);
    Square(b, 0, 0, s, kRed);
    Square(b, w - s, 0, s, kGreen);
    Square(b, 0, h - s, s, kBlue);
    Square(b, w - s, h - s, s, kWhite);
    return b;
}

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "photo-fixtures: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void WritePng(const fs::path& path, const TBitmap& b) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!f || !png || !info || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "photo-fixtures: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(b.Width()), png_uint_32(b.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(b.Width()) * 3);
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const uint8_t* p = At(b, x, y);
            row[size_t(x) * 3] = p[2], row[size_t(x) * 3 + 1] = p[1], row[size_t(x) * 3 + 2] = p[0];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The picture turned a quarter anticlockwise: what a phone stores for a portrait that
// is to be shown turned a quarter clockwise (Orientation 6).
TBitmap Sideways(const TBitmap& upright) {
    TBitmap b(upright.Height(), upright.Width(), saver::PixelFormat::pf24bit);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) std::memcpy(At(b, x, y), At(upright, upright.Width() - 1 - y, x), 3);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: photo-fixtures DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    using saver::test::EncodeJpeg;
    using saver::test::JpegOptions;
    using saver::test::TwelveBitGrey;
    using saver::test::WithOrientation;
    Write(dir / "1-portrait.jpg", WithOrientation(EncodeJpeg(Sideways(Marked(300, 400, 1))), 6));
    Write(dir / "2-cmyk.jpg", EncodeJpeg(Marked(320, 240, 2), JpegOptions().AdobeCmyk()));
    Write(dir / "3-twelve-bit.jpg", TwelveBitGrey(Marked(320, 240, 3)));
    WritePng(dir / "4-drawing.png", Marked(320, 240, 4));
    Write(dir / "5-large.jpg", EncodeJpeg(Marked(5640, 3172, 5)));
    return 0;
}
