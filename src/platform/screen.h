#pragma once
// The surface a form draws on: the client area of its window.
#include <memory>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"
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
    // Puts only the given rectangles of the frame on the surface, each where it lies
    // in the frame (frame and surface share their top-left corner); the rest of the
    // surface keeps what it shows. A frame whose changes lie in a few places costs
    // a few small transfers. This one presents the whole frame.
    virtual void Present(const TBitmap& frame, const TRect* /*areas*/, int count) {
        if (count > 0) Present(frame);
    }
    // A hidden panel on the surface's window; the headless one only keeps its place.
    virtual std::unique_ptr<TPanel> CreatePanel() { return std::make_unique<TPanel>(); }
};

}  // namespace saver
