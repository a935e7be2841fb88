#pragma once
// Filled ellipses and one-pixel lines, hard-edged: every pixel is either drawn or not.
#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace saver {

// The ellipse inscribed in box (right and bottom exclusive): the pixels whose centres
// lie inside or on the ideal ellipse that touches the box's four sides.
// Those of them with a left, right, upper or lower neighbour outside form the
// one-pixel outline, drawn in pen; the rest is filled with brush. Colours 0x00BBGGRR.
// An empty box draws nothing.
void Ellipse(TBitmap& dst, const TRect& box, uint32_t pen, uint32_t brush);

// The rows of the ellipse that Ellipse draws in box, for drawing it span by span.
class EllipseSpans {
public:
    explicit EllipseSpans(const TRect& box);
    // The pixels x0..x1 (inclusive) of row y inside or on the ideal ellipse; false when
    // the row has none.
    bool Row(long long y, long long& x0, long long& x1) const;
    // Those of them inside the outline, which the brush fills; false when none.
    bool InteriorRow(long long y, long long& x0, long long& x1) const;

private:
    static long long FloorDiv2(long long v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

    TRect box_;
    long long a_, b_, cx_, cy_;
};

// A one-pixel line from (x0, y0) toward (x1, y1), the end point itself not drawn (as
// the Windows graphics interface's LineTo). Along the major axis every pixel is drawn;
// across it, each is the pixel nearest to the ideal line (an exact half rounds away
// from the start). So the pixels of a line touch at edges or corners and a fill that
// steps only left, right, up and down cannot pass them. Colour 0x00BBGGRR.
void Line(TBitmap& dst, int x0, int y0, int x1, int y1, uint32_t color);

}  // namespace saver
