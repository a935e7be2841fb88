#include "graphics/bitmap.h"

#include <cstring>

namespace saver {

void TBitmap::Allocate(int width, int height, PixelFormat format) {
    const int w = width > 0 ? width : 0;
    const int h = height > 0 ? height : 0;
    const int bpp = format == PixelFormat::pf8bit ? 1 : format == PixelFormat::pf24bit ? 3 : 4;
    const int64_t stride = (int64_t{w} * bpp + 3) & ~int64_t{3};  // rows on 4-byte boundaries, as a DIB
    data_.clear();
    width_ = height_ = stride_ = 0;
    if (stride * h > kMaxBitmapBytes) throw EOutOfResources(msg::NotEnoughStorage);
    try {
        data_.resize(static_cast<size_t>(stride * h));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources(msg::NotEnoughStorage);
    }
    width_ = w;
    height_ = h;
    format_ = format;
    stride_ = static_cast<int>(stride);
    const int used = width_ * bpp;
    if (used != stride_)
        for (int y = 0; y < height_; ++y) std::memset(Row(y) + used, 0, static_cast<size_t>(stride_ - used));
    if (format == PixelFormat::pf8bit) palette_.assign(256, 0);
    else palette_.clear();
}

void FetchRow(const TBitmap& src, int x, int y, int n, Pixel* out) {
    const uint8_t* row = src.Row(y);
    switch (src.Format()) {
    case PixelFormat::pf8bit: {
        const Pixel* pal = src.Palette().data();
        row += x;
        for (int i = 0; i < n; ++i) out[i] = pal[row[i]] & kColorBits;
        break;
    }
    case PixelFormat::pf24bit:
        row += 3 * x;
        for (int i = 0; i < n; ++i, row += 3) out[i] = Pixel24(row);
        break;
    default:
        std::memcpy(out, reinterpret_cast<const Pixel*>(row) + x, sizeof(Pixel) * n);
        break;
    }
}

void AssignAs32(TBitmap& dst, const TBitmap& src) {
    if (src.Format() == PixelFormat::pf32bit) {
        if (&dst != &src) dst = src;
        return;
    }
    TBitmap out(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y) FetchRow(src, 0, y, src.Width(), out.Row32(y));
    dst = std::move(out);
}

}  // namespace saver
