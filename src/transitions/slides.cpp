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

MoveGeometry GeometryOf(const EffectState& e) {
    return MoveGeometry{e.Width, e.Height, e.PictureWidth, e.PictureHeight, e.PosX, e.PosY};
}

bool Horizontal(Edge edge) { return edge == Edge::Left || edge == Edge::Right; }

// The counter and step of the axis an edge moves along.
int& CounterOf(EffectState& e, Edge edge) { return Horizontal(edge) ? e.CountX : e.CountY; }
int StepOf(const EffectState& e, Edge edge) { return PixelStep(Horizontal(edge) ? e.StepX : e.StepY); }

// Redrawing: each frame is a fresh copy of Base with the picture placed on it. The
// last frame is the first at or past the resting place, up to a step beyond it.
void SlideIn(EffectState& e, Edge from) {
    e.DrawsOnlyThroughPrimitives();
    int& c = CounterOf(e, from);
    const Placement p = SlideInFrame(from, GeometryOf(e), c);
    e.PlaceBitmap(e.Picture, p.X, p.Y);
    if (p.Last) e.Finish();
    c = Advanced(c, StepOf(e, from));
}

// Accumulating: each frame covers the one before. The first is empty; the last can
// reach up to a step beyond the picture on the moving side.
void Stretch(EffectState& e, Edge from) {
    e.Accumulate();
    e.DrawsOnlyThroughPrimitives();
    int& c = CounterOf(e, from);
    const StretchFrame f = StretchFrameOf(from, GeometryOf(e), c);
    e.StretchPicture(f.Rect);
    if (f.Last) e.Finish();
    c = Advanced(c, StepOf(e, from));
}

// Accumulating: the old area as it was when the transition began, then the composed
// new one beside it. An overshooting last frame leaves a strip at the entering edge
// with the frame before's pixels.
void Push(EffectState& e, Edge toward) {
    e.Accumulate();
    e.DrawsOnlyThroughPrimitives();
    int& c = CounterOf(e, toward);
    const PushFrame f = PushFrameOf(toward, GeometryOf(e), c);
    e.PlaceBitmap(e.Base, f.BaseX, f.BaseY);
    e.PlaceBitmap(e.Composed, f.ComposedX, f.ComposedY);
    if (f.Last) e.Finish();
    c = Advanced(c, StepOf(e, toward));
}

}  // namespace

void SlideInFromLeft(EffectState& e) { SlideIn(e, Edge::Left); }      // 17
void SlideInFromRight(EffectState& e) { SlideIn(e, Edge::Right); }    // 18
void SlideInFromTop(EffectState& e) { SlideIn(e, Edge::Top); }        // 19
void SlideInFromBottom(EffectState& e) { SlideIn(e, Edge::Bottom); }  // 20

void StretchFromLeft(EffectState& e) { Stretch(e, Edge::Left); }      // 21
void StretchFromRight(EffectState& e) { Stretch(e, Edge::Right); }    // 22
void StretchFromTop(EffectState& e) { Stretch(e, Edge::Top); }        // 23
void StretchFromBottom(EffectState& e) { Stretch(e, Edge::Bottom); }  // 24

void PushRight(EffectState& e) { Push(e, Edge::Right); }  // 25
void PushLeft(EffectState& e) { Push(e, Edge::Left); }    // 26
void PushDown(EffectState& e) { Push(e, Edge::Bottom); }  // 27
void PushUp(EffectState& e) { Push(e, Edge::Top); }       // 28

// Accumulating: the picture stretched into a rectangle that grows around its centre,
// by sx a side horizontally and (H / W) * sy vertically. The first frame is empty.
void ZoomIn(EffectState& e) {  // 33
    e.Accumulate();
    e.DrawsOnlyThroughPrimitives();
    const StretchFrame f = ZoomFrame(GeometryOf(e), e.CountX, e.CountY);
    e.StretchPicture(f.Rect);
    if (f.Last) e.Finish();
    e.CountX = Advanced(e.CountX, PixelStep(e.StepX));
    e.CountY = Advanced(e.CountY, PixelStep(e.StepY));
}

}  // namespace effects
}  // namespace saver
