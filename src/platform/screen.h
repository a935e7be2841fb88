#pragma once
// The surface a form draws on: the client area of its window.
#include "graphics/bitmap.h"

namespace saver {

class Screen {
public:
    virtual ~Screen() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The device's number of colours: -1 for more than 256 (a true-colour display).
    virtual int ColorCount() const = 0;
    // Puts a pf32bit bitmap on the surface with its top-left corner at the
    // surface's, in one transfer; what lies outside either of them is left alone.
    // Bitmaps of other formats are not drawn.
    virtual void Present(const TBitmap& frame) = 0;
};

}  // namespace saver
