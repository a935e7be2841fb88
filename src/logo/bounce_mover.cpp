#include "logo/bounce_mover.h"

#include <cstdint>

#include "logo/motion_numbers.h"

namespace saver {

void TBounceMover::Step() {
    X = WrapAdd(X, DX);
    Y = WrapAdd(Y, DY);
    // The position is not pulled back: the object may stand one step beyond an
    // edge, and the turned step brings it back. The far edge is computed wide so
    // that no object size can overflow it.
    if (X < 0) DX = WrapNeg(DX);
    if (X > int64_t{AreaWidth} - ObjectWidth) DX = WrapNeg(DX);
    if (Y < 0) DY = WrapNeg(DY);
    if (Y > int64_t{AreaHeight} - ObjectHeight) DY = WrapNeg(DY);
}

}  // namespace saver
