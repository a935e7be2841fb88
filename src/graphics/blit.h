#pragma once
// Block transfers with raster operations, rectangle fills. Destinations are drawn in
// 32 bits per pixel (another format is converted first); sources of any format are
// converted as they are read. Everything clips to both bitmaps.
#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"
#include "graphics/pattern.h"

namespace saver {

// D destination, S source, P pattern; the names of the Windows graphics interface.
enum class RasterOp : uint8_t {
    SrcCopy,     // D := S
    SrcAnd,      // D := D and S
    SrcPaint,    // D := D or S
    SrcInvert,   // D := D xor S
    NotSrcCopy,  // D := not S
    DstInvert,   // D := not D
    MergeCopy,   // D := S and P
    PatAnd,      // D := D and P
    PatCopy,     // D := P
    PatInvert,   // D := D xor P
    Blackness,   // D := 0
    Whiteness,   // D := all colour bits set
};

bool RopUsesSource(RasterOp rop);

// Combines the w x h rectangle of dst at (x, y) with the rectangle of src at (sx, sy)
// (src ignored unless the operation reads it; pattern likewise, laid from (ox, oy) in
// dst's coordinates). Only pixels inside both bitmaps change. src may be dst itself.
void BitBlt(TBitmap& dst, int x, int y, int w, int h, const TBitmap* src, int sx, int sy, RasterOp rop,
            const Pattern* pattern = nullptr, int ox = 0, int oy = 0);

// All of src at (x, y).
inline void Draw(TBitmap& dst, int x, int y, const TBitmap& src, RasterOp rop = RasterOp::SrcCopy) {
    BitBlt(dst, x, y, src.Width(), src.Height(), &src, 0, 0, rop);
}

// r filled with a colour given as 0x00BBGGRR.
void FillRect(TBitmap& dst, const TRect& r, uint32_t color);
inline void Fill(TBitmap& dst, uint32_t color) { FillRect(dst, Rect(0, 0, dst.Width(), dst.Height()), color); }

// Gives dst 32 bits per pixel if it has another format.
void Ensure32(TBitmap& dst);

}  // namespace saver
