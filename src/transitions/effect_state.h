#pragma once
// What the frame routines of a transition work on: the component's properties, the
// progress of the running transition, its bitmaps and brushes, and the drawing
// primitives that the effects share. TBgEffect owns one and hands it to the routine
// of its effect type once per frame.
#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"
#include "graphics/pattern.h"
#include "transitions/line_fill_mask.h"

namespace saver {

struct EffectState {
    // Properties, as set through TBgEffect.
    int EffectType = 0;
    int StepX = 1;
    int StepY = 1;
    int Width = 0;
    int Height = 0;
    bool Tiled = false;
    bool Moved = false;
    bool MovedHV = false;
    int PosX = 0;
    int PosY = 0;
    uint32_t BgColor = 0;  // 0x00BBGGRR
    bool FullScreen = false;

    // Progress.
    bool Running = false;
    bool RestoreBase = true;  // the next frame starts from a copy of Base
    int CountX = 0;
    int CountY = 0;
    int PictureWidth = 0;
    int PictureHeight = 0;

    // Base, Output and Composed: Width x Height. Picture: what the effects copy from.
    // The masked effects need no scratch bitmaps: their masks are spans (SweepMask) or
    // patterns merged in one pass.
    TBitmap Base, Output, Source, Picture, Composed;
    Pattern Brushes[8];
    Pattern InverseBrushes[8];
    LineFillMask SweepMask;  // the sweeps' and the clock's mask, as spans per row

    // Outside Dirty (area coordinates) Output equals Base, so restoring Base and keeping
    // the last frame copy only that part. The primitives below add what they draw; a
    // routine that draws only through them says so with DrawsOnlyThroughPrimitives on
    // each frame, and after any other routine the whole area counts as changed.
    TRect Dirty;
    bool DirtyExact = false;
    // What the primitives drew in the current frame alone.
    TRect Drawn;

    // Ends the transition with this frame.
    void Finish() { Running = false; }
    // This frame builds on the previous one instead of a fresh copy of Base.
    void Accumulate() { RestoreBase = false; }
    void DrawsOnlyThroughPrimitives() { DirtyExact = true; }
    // Adds r, in area coordinates, to what Output may have changed (Dirty and Drawn).
    void MarkDrawn(const TRect& r);
    TRect Area() const { return Rect(0, 0, Output.Width(), Output.Height()); }

    // Copies the rectangle (left, top, right, bottom) of Picture to Output, moved by
    // (PosX, PosY); only what lies inside Picture. A right left of the left stands for
    // the columns right + 1 through left, a bottom above the top for the rows
    // bottom + 1 through top.
    void CopyRegion(int left, int top, int right, int bottom);
    // All of b into Output with its top-left corner at (x, y), clipped to Output.
    void PlaceBitmap(const TBitmap& b, int x, int y);
    // All of Picture scaled into r of Output, without smoothing, clipped to Output.
    void StretchPicture(const TRect& r);
};

}  // namespace saver
