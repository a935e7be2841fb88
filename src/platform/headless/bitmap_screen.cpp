#include "platform/headless/bitmap_screen.h"

#include <algorithm>
#include <cstring>

namespace saver {

BitmapScreen::BitmapScreen(int width, int height, int colorCount)
    : image_(width, height, PixelFormat::pf32bit), colorCount_(colorCount) {}

void BitmapScreen::Present(const TBitmap& frame) {
    if (frame.Format() != PixelFormat::pf32bit) return;
    ++presents_;
    const int w = std::min(frame.Width(), image_.Width());
    const int h = std::min(frame.Height(), image_.Height());
    if (w <= 0) return;
    for (int y = 0; y < h; ++y) std::memcpy(image_.Row(y), frame.Row(y), static_cast<size_t>(w) * sizeof(Pixel));
}

}  // namespace saver
