// Block fills, accumulating: one block of sx x sy pixels a frame (StepX and StepY are
// the block's width and height), row by row or column by column. Types 29 to 32.
// CountX and CountY count blocks, not pixels. W, H: the picture's size.
#include "transitions/effect_routines.h"

namespace saver {
namespace effects {
namespace {

// The values of one frame. Every block fill draws only through CopyRegion.
struct Blocks {
    explicit Blocks(EffectState& s)
        : W(s.PictureWidth), H(s.PictureHeight), sx(BlockSize(s.StepX, W)), sy(BlockSize(s.StepY, H)) {
        s.DrawsOnlyThroughPrimitives();
    }
    const int W, H, sx, sy;
};

}  // namespace

// Rows left to right, top to bottom: ceil(W / sx) x ceil(H / sy) frames.
void BlocksByRows(EffectState& e) {  // 29
    const Blocks b(e);
    e.Accumulate();
    const int x = e.CountX * b.sx, y = e.CountY * b.sy;
    e.CopyRegion(x, y, x + b.sx, y + b.sy);
    if (x + b.sx < b.W) {
        ++e.CountX;
    } else {
        e.CountX = 0;
        if (y + b.sy >= b.H) e.Finish();
        ++e.CountY;
    }
}

// Rows right to left from the right edge, top to bottom; a row's last block may reach
// left of the picture.
void BlocksByRowsFromRight(EffectState& e) {  // 30
    const Blocks b(e);
    e.Accumulate();
    const int x = b.W - e.CountX * b.sx - b.sx, y = e.CountY * b.sy;
    e.CopyRegion(x, y, x + b.sx, y + b.sy);
    if (x > 0) {
        ++e.CountX;
    } else {
        e.CountX = 0;
        if (y + b.sy >= b.H) e.Finish();
        ++e.CountY;
    }
}

// Columns top to bottom, left to right. A column ends only on the block whose top has
// y - sy >= H, so when H is a multiple of sy each column has two more frames whose
// blocks lie below the picture.
void BlocksByColumns(EffectState& e) {  // 31
    const Blocks b(e);
    e.Accumulate();
    const int x = e.CountX * b.sx, y = e.CountY * b.sy;
    e.CopyRegion(x, y, x + b.sx, y + b.sy);
    if (y - b.sy < b.H) {
        ++e.CountY;
    } else {
        e.CountY = 0;
        if (x + b.sx >= b.W) e.Finish();
        ++e.CountX;
    }
}

// Columns bottom to top from the bottom edge, left to right; a column's last block may
// reach above the picture.
void BlocksByColumnsFromBottom(EffectState& e) {  // 32
    const Blocks b(e);
    e.Accumulate();
    const int x = e.CountX * b.sx, y = b.H - e.CountY * b.sy - b.sy;
    e.CopyRegion(x, y, x + b.sx, y + b.sy);
    if (y > 0) {
        ++e.CountY;
    } else {
        e.CountY = 0;
        if (x + b.sx >= b.W) e.Finish();
        ++e.CountX;
    }
}

}  // namespace effects
}  // namespace saver
