// Masked transitions: the dissolve (10), the ellipse (34), the four half-turn sweeps
// (35 to 38) and the clock (39). A mask of the picture's size says where the new
// picture already shows; the masked merge puts it there and leaves every other pixel.
// The masks are kept as spans per row and the merge copies those spans, which gives
// the pixels that a mask bitmap and its AND, NOT, AND, OR transfers would. All of them
// are accumulating and work inside the picture's rectangle at (PosX, PosY).
#include <algorithm>

#include "graphics/shapes.h"
#include "transitions/effect_routines.h"
#include "transitions/frame_math.h"
#include "transitions/mask_geometry.h"
#include "transitions/mask_merge.h"

namespace saver {
namespace effects {
namespace {

// The routines write Output row by row themselves, always inside the picture's
// rectangle; that is what the frame may have changed.
void DrawsInPictureRect(EffectState& e) {
    const long long x = e.PosX, y = e.PosY;
    e.MarkDrawn(Rect(ClampCoord(x), ClampCoord(y), ClampCoord(x + e.PictureWidth), ClampCoord(y + e.PictureHeight)));
    e.DrawsOnlyThroughPrimitives();
}

// The hand, the clock's fixed line and the fill; on the last frame the mask stays all
// white and the whole picture shows.
void Sweep(EffectState& e, SweepKind sweep) {
    e.Accumulate();
    DrawsInPictureRect(e);
    const SweepFrame f = SweepFrameOf(sweep, e.PictureWidth, e.PictureHeight, e.CountX);
    LineFillMask& mask = e.SweepMask;
    mask.Reset(e.PictureWidth, e.PictureHeight);
    mask.AddSweep(f);
    mask.ForEachWhiteSpan(
        [&e](int y, int x0, int x1) { CopyPictureSpan(e.Output, e.Picture, e.PosX, e.PosY, y, x0, x1); });
    if (f.Last) e.Finish();
    e.CountX = Advanced(e.CountX, PixelStep(e.StepX));
}

}  // namespace

// Nine frames whatever the steps: CountX picks the pattern. Frame k takes the new
// picture where pattern k is black (4, 8, 16, ... 60 pixels of 64, each pattern holding
// the one before), both patterns laid from the picture's corner; the ninth places the
// whole picture.
void Dissolve(EffectState& e) {  // 10
    e.Accumulate();
    DrawsInPictureRect(e);
    const int k = e.CountX;
    if (k >= 8) {
        e.PlaceBitmap(e.Picture, e.PosX, e.PosY);
        e.Finish();
        return;
    }
    PatternMerge(e.Output, e.Picture, e.PosX, e.PosY, e.Brushes[k], e.InverseBrushes[k]);
    e.CountX = k + 1;
}

// The interior of the ellipse inscribed in (w - cx, h - cy, w + cx, h + cy); its
// outline counts as outside.
void EllipseOut(EffectState& e) {  // 34
    e.Accumulate();
    DrawsInPictureRect(e);
    const int W = e.PictureWidth, H = e.PictureHeight;
    const EllipseFrame f = EllipseFrameOf(W, H, e.CountX, e.CountY);
    const EllipseSpans spans(f.Box);
    for (int y = std::max(f.Box.Top, 0); y < std::min(f.Box.Bottom, H); ++y) {
        long long x0, x1;
        if (spans.InteriorRow(y, x0, x1))
            CopyPictureSpan(e.Output, e.Picture, e.PosX, e.PosY, y, ClampCoord(x0), ClampCoord(x1 + 1));
    }
    if (f.Last) e.Finish();
    e.CountX = Advanced(e.CountX, PixelStep(e.StepX));
    e.CountY = Advanced(e.CountY, PixelStep(e.StepY));
}

void SweepFromLeft(EffectState& e) { Sweep(e, SweepKind::FromLeft); }      // 35
void SweepFromTop(EffectState& e) { Sweep(e, SweepKind::FromTop); }        // 36
void SweepFromRight(EffectState& e) { Sweep(e, SweepKind::FromRight); }    // 37
void SweepFromBottom(EffectState& e) { Sweep(e, SweepKind::FromBottom); }  // 38
void Clock(EffectState& e) { Sweep(e, SweepKind::Clock); }                 // 39

}  // namespace effects
}  // namespace saver
