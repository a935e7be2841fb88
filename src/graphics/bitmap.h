#pragma once
// Bitmaps: 32 bits per pixel for all drawing; 8 bits with a colour table and 24 bits
// for decoded pictures, converted when drawn or assigned.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace saver {

// Leaves the bytes of a growing vector uninitialised, so that a bitmap that is
// about to be written whole (a decoded picture) is not cleared first.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

enum class PixelFormat { pf8bit, pf24bit, pf32bit };

// A 32-bit pixel as it lies in memory: blue, green, red, unused (a Windows DIB's
// order, so that a frame goes to the screen unconverted). 24-bit rows hold blue,
// green, red for each pixel, in the same order. The unused byte is always 0: every
// raster operation, inversion included, works on the colour bits only, so pixels
// compare equal exactly when their colours do.
using Pixel = uint32_t;
constexpr Pixel kColorBits = 0x00FFFFFFu;

// Colours enter as 0x00BBGGRR; convert once per operation, never per pixel.
constexpr Pixel PixelOf(uint32_t color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
constexpr uint32_t ColorOf(Pixel p) { return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); }
// The pixel of a 24-bit row's three bytes (blue, green, red).
inline Pixel Pixel24(const uint8_t* p) { return p[0] | (p[1] << 8) | (static_cast<Pixel>(p[2]) << 16); }

// The largest bitmap: more than a 32-bit process can hold beside the rest of a run
// (a true-colour screen of 16384 x 16384 pixels).
constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height, PixelFormat format = PixelFormat::pf32bit) { SetSize(width, height, format); }

    // Resizes and clears to zero (black; colour index 0).
    void SetSize(int width, int height, PixelFormat format = PixelFormat::pf32bit) {
        Allocate(width, height, format);
        std::fill(data_.begin(), data_.end(), uint8_t{0});
    }

    // Resizes for a writer that fills every pixel: the pixels are left undefined,
    // the padding at the end of each row and the colour table cleared. A bitmap over
    // kMaxBitmapBytes, or one the memory cannot hold, raises EOutOfResources and
    // leaves the bitmap empty.
    void Allocate(int width, int height, PixelFormat format);

    // Sizes a bitmap for drawing: 32 bits per pixel, black; keeps the pixels when the
    // bitmap already has that size and format.
    void Resize(int width, int height) {
        if (format_ == PixelFormat::pf32bit && width == width_ && height == height_) return;
        SetSize(width, height, PixelFormat::pf32bit);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    int StrideBytes() const { return stride_; }

    uint8_t* Row(int y) { return data_.data() + static_cast<size_t>(y) * stride_; }
    const uint8_t* Row(int y) const { return data_.data() + static_cast<size_t>(y) * stride_; }
    Pixel* Row32(int y) { return reinterpret_cast<Pixel*>(Row(y)); }
    const Pixel* Row32(int y) const { return reinterpret_cast<const Pixel*>(Row(y)); }

    // 8-bit bitmaps: 256 entries in the 32-bit pixel layout.
    std::vector<Pixel>& Palette() { return palette_; }
    const std::vector<Pixel>& Palette() const { return palette_; }

    PixelBytes& Data() { return data_; }
    const PixelBytes& Data() const { return data_; }

    // The colour bits of pixel x of row y, whatever the format.
    Pixel PixelAt(int x, int y) const {
        const uint8_t* row = Row(y);
        switch (format_) {
        case PixelFormat::pf8bit:
            return palette_[row[x]] & kColorBits;
        case PixelFormat::pf24bit:
            return Pixel24(row + 3 * x);
        default:
            return reinterpret_cast<const Pixel*>(row)[x] & kColorBits;
        }
    }

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    PixelFormat format_ = PixelFormat::pf32bit;
    PixelBytes data_;
    std::vector<Pixel> palette_;
};

// Converts n pixels of row y from x on into 32-bit pixels.
void FetchRow(const TBitmap& src, int x, int y, int n, Pixel* out);

// dst := src as a 32-bit bitmap of the same size (dst may be src itself).
void AssignAs32(TBitmap& dst, const TBitmap& src);

}  // namespace saver
