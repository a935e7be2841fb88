// Type 1: the new picture at once.
#include "transitions/effect_routines.h"

namespace saver {
namespace effects {

// Redrawing, one frame.
void Immediate(TEffectState& e) {
    e.DrawsOnlyThroughPrimitives();
    e.PlaceBitmap(e.Picture, e.PosX, e.PosY);
    e.Finish();
}

}  // namespace effects
}  // namespace saver
