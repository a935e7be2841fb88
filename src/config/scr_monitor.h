#pragma once
// TScrMonitor: the monitor picture of the General page on which the user sets each
// hot corner to normal, start the saver at once, or never start it.
#include <cstdint>
#include <string>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace saver {

class TScrMonitor {
public:
    static constexpr int kWidth = 184;
    static constexpr int kHeight = 170;

    // Corners in the order of "Mouse Corners": top-left, top-right, bottom-right,
    // bottom-left; each '-', 'Y' or 'N'.
    const std::string& Corners() const { return corners_; }
    void SetCorners(const std::string& corners);

    // The corner whose marker area holds the point of the picture, or -1.
    static int CornerAt(int x, int y);
    // Where corner i's marker is drawn.
    static TRect MarkerOf(int corner);
    // Normal, then start at once, then never, then normal again.
    void Cycle(int corner);

    // Draws the picture over the whole of canvas (kWidth x kHeight, 32 bits), the
    // parts around the monitor in background (0x00BBGGRR).
    void Paint(TBitmap& canvas, uint32_t background) const;

private:
    std::string corners_ = "----";
};

}  // namespace saver
