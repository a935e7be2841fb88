#include "logo/line_mover.h"

#include "logo/motion_numbers.h"

namespace saver {

void TLineMover::Step() {
    if (X == TargetX || Y == TargetY) return;
    CurrentX = static_cast<float>(CurrentX + static_cast<double>(StepSize) * DirX);
    CurrentY = static_cast<float>(CurrentY + static_cast<double>(StepSize) * DirY);
    X = TruncToInt(CurrentX);
    Y = TruncToInt(CurrentY);
}

}  // namespace saver
