// Type 1: the new picture at once.
#include "transitions/effect_routines.h"

namespace saver {
namespace effects {

// Redrawing, one frame.
void Immediate(EffectState& e) {
    e.DrawsOnlyThroughPrimitives();
    // Placed in its rectangle, the picture is Source itself (Picture is not built).
    e.PlaceBitmap(e.Tiled || e.FullScreen ? e.Picture : e.Source, e.PosX, e.PosY);
    e.Finish();
}

}  // namespace effects
}  // namespace saver
