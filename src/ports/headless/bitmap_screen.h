#pragma once
// A screen that is a bitmap: what was presented can be read back pixel for pixel.
#include "graphics/changed_areas.h"
#include "platform/screen.h"

namespace saver {

class BitmapScreen : public Screen {
public:
    // Starts black; colorCount as a display reports it (-1 for true colour).
    BitmapScreen(int width, int height, int colorCount = -1);

    int Width() const override { return image_.Width(); }
    int Height() const override { return image_.Height(); }
    int ColorCount() const override { return colorCount_; }
    void Present(const TBitmap& frame) override;
    void Present(const TBitmap& frame, const TRect* areas, int count) override;

    const TBitmap& Image() const { return image_; }
    // Presents of either kind, and the pixels that they put on the surface.
    int PresentCount() const { return presents_; }
    long long PresentedPixels() const { return pixels_; }
    // What was presented since the last ClearUnshown, joined into a few areas: a viewer
    // that mirrors the screen copies only these.
    const ChangedAreas& Unshown() const { return unshown_; }
    void ClearUnshown() { unshown_.Clear(); }

private:
    TBitmap image_;
    int colorCount_;
    int presents_ = 0;
    long long pixels_ = 0;
    ChangedAreas unshown_;
};

}  // namespace saver
