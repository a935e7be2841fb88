#include "config/f_preview.h"

#include <algorithm>

#include "resources/monitor_icon.h"

namespace saver {

void TPreviewForm::Paint(TBitmap& client, uint32_t desktopColor) const {
    if (client.Format() != PixelFormat::pf32bit) return;
    const int w = client.Width();
    const int h = client.Height();
    const Pixel background = PixelOf(desktopColor);
    for (int y = 0; y < h; ++y) std::fill_n(client.Row32(y), w, background);

    const IconImage& icon = kMonitorIconLarge;
    Pixel palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = PixelOf(kIconPalette[i]);
    // Centred as the picture control does it: halves truncated toward zero.
    const int left = (w - icon.Width) / 2;
    const int top = (h - icon.Height) / 2;
    const int x0 = std::max(0, -left);
    const int x1 = std::min(icon.Width, w - left);
    const int y0 = std::max(0, -top);
    const int y1 = std::min(icon.Height, h - top);
    for (int y = y0; y < y1; ++y) {
        Pixel* row = client.Row32(top + y) + left;
        for (int x = x0; x < x1; ++x) {
            const int index = icon.IndexAt(x, y);
            if (index >= 0) row[x] = palette[index];
        }
    }
}

}  // namespace saver
