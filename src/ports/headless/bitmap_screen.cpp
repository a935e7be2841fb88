#include "ports/headless/bitmap_screen.h"

#include <algorithm>
#include <cstring>

namespace saver {

BitmapScreen::BitmapScreen(int width, int height, int colorCount)
    : image_(width, height, PixelFormat::pf32bit), colorCount_(colorCount) {
    unshown_.SetBounds(Rect(0, 0, width, height));
}

void BitmapScreen::Present(const TBitmap& frame) {
    const TRect all = Rect(0, 0, frame.Width(), frame.Height());
    Present(frame, &all, 1);
}

void BitmapScreen::Present(const TBitmap& frame, const TRect* areas, int count) {
    if (frame.Format() != PixelFormat::pf32bit || count <= 0) return;
    ++presents_;
    const TRect both =
        Intersect(Rect(0, 0, frame.Width(), frame.Height()), Rect(0, 0, image_.Width(), image_.Height()));
    for (int i = 0; i < count; ++i) {
        const TRect r = Intersect(areas[i], both);
        if (r.Empty()) continue;
        pixels_ += AreaOf(r);
        unshown_.Add(r);
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(image_.Row32(y) + r.Left, frame.Row32(y) + r.Left,
                        static_cast<size_t>(r.Width()) * sizeof(Pixel));
    }
}

}  // namespace saver
