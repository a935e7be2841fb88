#pragma once
// The surface a form draws on: the client area of its window.
#include <memory>

#include "graphics/bitmap.h"
#include "platform/panel.h"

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
    // A hidden panel on the surface's window; the headless one only keeps its place.
    virtual std::unique_ptr<TPanel> CreatePanel() { return std::make_unique<TPanel>(); }
};

}  // namespace saver
