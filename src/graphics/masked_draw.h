#pragma once
// A sprite through its mask in one pass: D := (D and M) or S, the same pixels as an
// AND of the mask followed by an OR of the picture, with each destination pixel read
// and written once.
#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace saver {

// All of mask and image at (x, y), clipped to dst. Mask and image of different sizes
// or formats are drawn in the two passes.
void DrawMasked(TBitmap& dst, int x, int y, const TBitmap& mask, const TBitmap& image);
// The same, changing only the pixels inside clip (dst's coordinates).
void DrawMasked(TBitmap& dst, int x, int y, const TBitmap& mask, const TBitmap& image, const TRect& clip);

}  // namespace saver
