#include "graphics/flood_fill.h"

#include <algorithm>

#include "graphics/blit.h"

namespace saver {

void FloodFill::Fill(TBitmap& dst, int x, int y, uint32_t color) {
    Ensure32(dst);
    const int w = dst.Width(), h = dst.Height();
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const Pixel fill = PixelOf(color);
    const Pixel target = dst.Row32(y)[x];
    if (target == fill) return;

    stack_.clear();
    stack_.push_back({x, y});
    while (!stack_.empty()) {
        const Seed s = stack_.back();
        stack_.pop_back();
        Pixel* row = dst.Row32(s.Y);
        if (row[s.X] != target) continue;  // filled since it was pushed
        int l = s.X, r = s.X;
        while (l > 0 && row[l - 1] == target) --l;
        while (r + 1 < w && row[r + 1] == target) ++r;
        std::fill(row + l, row + r + 1, fill);
        // One seed for each run of the target colour next to the span, above and below.
        for (int ny = s.Y - 1; ny <= s.Y + 1; ny += 2) {
            if (ny < 0 || ny >= h) continue;
            const Pixel* n = dst.Row32(ny);
            int i = l;
            while (i <= r) {
                while (i <= r && n[i] != target) ++i;
                if (i > r) break;
                stack_.push_back({i, ny});
                while (i <= r && n[i] == target) ++i;
            }
        }
    }
}

}  // namespace saver
