#pragma once
// A held picture's pan and zoom: each frame shows a window of the picture, scaled up
// to the whole frame, that shrinks over the hold by the zoom and drifts toward one
// side. Positions are in 1/65536 pixel and the picture is filtered bilinearly, so
// the motion stays smooth at a fraction of a pixel per frame; row-wise, in fixed
// point, and allocation-free once the working row has the frame's width.
#include <cstdint>

#include "graphics/bitmap.h"

namespace saver {

// Frame pixel (x, y) shows picture point (Left + x * Step, Top + y * Step), in
// 1/65536 pixel.
struct PanZoomView {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Step = 65536;
};

// The view of a width x height picture at progress (0 to 1, the hold's start to its
// end) of a zoom by zoomPercent (0 to 100) drifting toward (driftX, driftY) (each -1,
// 0 or 1; 0, 0 zooms into the middle). At progress 0 the frame is the picture. In
// doubles, which the SSE unit rounds alike in every build.
PanZoomView PanZoomAt(int width, int height, int zoomPercent, int driftX, int driftY, double progress);

class PanZoomer {
public:
    // dst := src as view v shows it; both 32-bit of one size, and v inside src (as
    // PanZoomAt makes it).
    void Draw(const TBitmap& src, const PanZoomView& v, TBitmap& dst);

private:
    TBitmap row_;  // the source rows blended vertically
};

}  // namespace saver
