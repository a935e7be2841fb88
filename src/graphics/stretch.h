#pragma once
// Scaling without smoothing: rows and columns are dropped or repeated, as the Windows
// graphics interface's stretch in its colour-on-colour mode.
#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace saver {

// Scales all of src into r of dst, clipped to dst. Destination column i of r (from 0)
// shows source column floor((2i + 1) * srcWidth / (2 * r.Width())), the source column
// under the centre of the destination pixel; rows alike. An empty r or src draws
// nothing. src must not be dst.
void StretchDraw(TBitmap& dst, const TRect& r, const TBitmap& src);

}  // namespace saver
