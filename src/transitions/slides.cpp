// Moving and scaling transitions: the slide-ins (17 to 20), the stretches (21 to 24),
// the pushes (25 to 28) and the zoom (33). Their geometry, in area coordinates, is in
// slide_geometry.h. Each frame draws for the current counters, tests the end on them,
// then advances them. All of them draw through the shared primitives only.
#include "transitions/effect_routines.h"
#include "transitions/frame_math.h"
#include "transitions/slide_geometry.h"

namespace saver {
namespace effects {
namespace {

TMoveGeometry GeometryOf(const TEffectState& e) {
    return TMoveGeometry{e.Width, e.Height, e.PictureWidth, e.PictureHeight, e.PosX, e.PosY};
}

bool Horizontal(TEdge edge) { return edge == TEdge::Left || edge == TEdge::Right; }

// The counter and step of the axis an edge moves along.
int& CounterOf(TEffectState& e, TEdge edge) { return Horizontal(edge) ? e.CountX : e.CountY; }
int StepOf(const TEffectState& e, TEdge edge) { return PixelStep(Horizontal(edge) ? e.StepX : e.StepY); }

// Redrawing: each frame is a fresh copy of Base with the picture placed on it. The
// last frame is the first at or past the resting place, up to a step beyond it.
void SlideIn(TEffectState& e, TEdge from) {
    e.DrawsOnlyThroughPrimitives();
    int& c = CounterOf(e, from);
    const TPlacement p = SlideInFrame(from, GeometryOf(e), c);
    e.PlaceBitmap(e.Picture, p.X, p.Y);
    if (p.Last) e.Finish();
    c = Advanced(c, StepOf(e, from));
}

// Accumulating: each frame covers the one before. The first is empty; the last can
// reach up to a step beyond the picture on the moving side.
void Stretch(TEffectState& e, TEdge from) {
    e.Accumulate();
    e.DrawsOnlyThroughPrimitives();
    int& c = CounterOf(e, from);
    const TStretchFrame f = StretchFrame(from, GeometryOf(e), c);
    e.StretchPicture(f.Rect);
    if (f.Last) e.Finish();
    c = Advanced(c, StepOf(e, from));
}

// Accumulating: the old area as it was when the transition began, then the composed
// new one beside it. An overshooting last frame leaves a strip at the entering edge
// with the frame before's pixels.
void Push(TEffectState& e, TEdge toward) {
    e.Accumulate();
    e.DrawsOnlyThroughPrimitives();
    int& c = CounterOf(e, toward);
    const TPushFrame f = PushFrame(toward, GeometryOf(e), c);
    e.PlaceBitmap(e.Base, f.BaseX, f.BaseY);
    e.PlaceBitmap(e.Composed, f.ComposedX, f.ComposedY);
    if (f.Last) e.Finish();
    c = Advanced(c, StepOf(e, toward));
}

}  // namespace

void SlideInFromLeft(TEffectState& e) { SlideIn(e, TEdge::Left); }      // 17
void SlideInFromRight(TEffectState& e) { SlideIn(e, TEdge::Right); }    // 18
void SlideInFromTop(TEffectState& e) { SlideIn(e, TEdge::Top); }        // 19
void SlideInFromBottom(TEffectState& e) { SlideIn(e, TEdge::Bottom); }  // 20

void StretchFromLeft(TEffectState& e) { Stretch(e, TEdge::Left); }      // 21
void StretchFromRight(TEffectState& e) { Stretch(e, TEdge::Right); }    // 22
void StretchFromTop(TEffectState& e) { Stretch(e, TEdge::Top); }        // 23
void StretchFromBottom(TEffectState& e) { Stretch(e, TEdge::Bottom); }  // 24

void PushRight(TEffectState& e) { Push(e, TEdge::Right); }  // 25
void PushLeft(TEffectState& e) { Push(e, TEdge::Left); }    // 26
void PushDown(TEffectState& e) { Push(e, TEdge::Bottom); }  // 27
void PushUp(TEffectState& e) { Push(e, TEdge::Top); }       // 28

// Accumulating: the picture stretched into a rectangle that grows around its centre,
// by sx a side horizontally and (H / W) * sy vertically. The first frame is empty.
void ZoomIn(TEffectState& e) {  // 33
    e.Accumulate();
    e.DrawsOnlyThroughPrimitives();
    const TStretchFrame f = ZoomFrame(GeometryOf(e), e.CountX, e.CountY);
    e.StretchPicture(f.Rect);
    if (f.Last) e.Finish();
    e.CountX = Advanced(e.CountX, PixelStep(e.StepX));
    e.CountY = Advanced(e.CountY, PixelStep(e.StepY));
}

}  // namespace effects
}  // namespace saver
